#pragma once
// SOCKET_CONNECTED: the live socket connected and the session id is known.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class SocketConnectedEvent : public Ostrel::Events::BaseEvent {
public:
    SocketConnectedEvent() : BaseEvent(BrindelEventType::SOCKET_CONNECTED) {}
};

} // namespace Morrowgate::KestroCasino
