#pragma once
// The live connection's events, posted by SocketIoManager on the main thread. No payload.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

// CONNECTION_LOST: the socket started reconnecting by itself.
class ConnectionLostEvent : public Ostrel::Events::BaseEvent {
public:
    ConnectionLostEvent() : BaseEvent(BrindelEventType::CONNECTION_LOST) {}
};

// RECONNECTED: an automatic reconnection succeeded.
class ReconnectedEvent : public Ostrel::Events::BaseEvent {
public:
    ReconnectedEvent() : BaseEvent(BrindelEventType::RECONNECTED) {}
};

// RECONNECT_FAILED: the connection is lost and nothing reconnects by itself any more.
class ReconnectFailedEvent : public Ostrel::Events::BaseEvent {
public:
    ReconnectFailedEvent() : BaseEvent(BrindelEventType::RECONNECT_FAILED) {}
};

// DIFFERENT_DEVICE_CONNECTION: the server ended this device's session because the account
// connected from another device.
class DifferentDeviceConnectionEvent : public Ostrel::Events::BaseEvent {
public:
    DifferentDeviceConnectionEvent() : BaseEvent(BrindelEventType::DIFFERENT_DEVICE_CONNECTION) {}
};

} // namespace Morrowgate::KestroCasino
