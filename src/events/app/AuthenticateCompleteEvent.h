#pragma once
// AUTHENTICATE_COMPLETE: a sign-in finished; the store loads its catalogue on it.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class AuthenticateCompleteEvent : public Ostrel::Events::BaseEvent {
public:
    AuthenticateCompleteEvent() : BaseEvent(BrindelEventType::AUTHENTICATE_COMPLETE) {}
};

} // namespace Morrowgate::KestroCasino
