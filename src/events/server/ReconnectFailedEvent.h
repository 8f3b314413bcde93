#pragma once
// RECONNECT_FAILED: the connection is lost and nothing reconnects by itself any more.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class ReconnectFailedEvent : public Ostrel::Events::BaseEvent {
public:
    ReconnectFailedEvent() : BaseEvent(BrindelEventType::RECONNECT_FAILED) {}
};

} // namespace Morrowgate::KestroCasino
