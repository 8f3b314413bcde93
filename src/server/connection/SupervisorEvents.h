#pragma once
// Events of the connection supervisor. No payload.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

// SOCKET_CONNECTED: the live socket connected and the session id is known.
class SocketConnectedEvent : public Ostrel::Events::BaseEvent {
public:
    SocketConnectedEvent() : BaseEvent(BrindelEventType::SOCKET_CONNECTED) {}
};

// RELOAD_LOBBY_AFTER_DISCONNECT: the lobby signs in again after the socket was replaced while
// the app came back from the background.
class ReloadLobbyAfterDisconnectEvent : public Ostrel::Events::BaseEvent {
public:
    ReloadLobbyAfterDisconnectEvent() : BaseEvent(BrindelEventType::RELOAD_LOBBY_AFTER_DISCONNECT) {}
};

// HEARTBEAT_FAILED: the connection check failed while the socket looked connected; the socket
// client reconnects unless it already does.
class HeartbeatFailedEvent : public Ostrel::Events::BaseEvent {
public:
    HeartbeatFailedEvent() : BaseEvent(BrindelEventType::HEARTBEAT_FAILED) {}
};

} // namespace Morrowgate::KestroCasino
