#pragma once
// GUEST_AUTH_ATTEMPT: the title dialog asks for a guest sign-in.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class GuestAuthAttemptEvent : public Ostrel::Events::BaseEvent {
public:
    GuestAuthAttemptEvent() : BaseEvent(BrindelEventType::GUEST_AUTH_ATTEMPT) {}
};

} // namespace Morrowgate::KestroCasino
