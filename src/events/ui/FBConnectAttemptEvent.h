#pragma once
// FB_CONNECT_ATTEMPT: the title dialog asks for a social-network sign-in.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class FBConnectAttemptEvent : public Ostrel::Events::BaseEvent {
public:
    FBConnectAttemptEvent() : BaseEvent(BrindelEventType::FB_CONNECT_ATTEMPT) {}
};

} // namespace Morrowgate::KestroCasino
