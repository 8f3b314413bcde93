#pragma once
// CONNECTION_LOST: the socket started reconnecting by itself.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class ConnectionLostEvent : public Ostrel::Events::BaseEvent {
public:
    ConnectionLostEvent() : BaseEvent(BrindelEventType::CONNECTION_LOST) {}
};

} // namespace Morrowgate::KestroCasino
