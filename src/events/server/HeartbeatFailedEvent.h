#pragma once
// HEARTBEAT_FAILED: the connection check failed while the socket looked connected; the socket
// client reconnects unless it already does.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class HeartbeatFailedEvent : public Ostrel::Events::BaseEvent {
public:
    HeartbeatFailedEvent() : BaseEvent(BrindelEventType::HEARTBEAT_FAILED) {}
};

} // namespace Morrowgate::KestroCasino
