#pragma once
// RECONNECTED: an automatic reconnection succeeded.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class ReconnectedEvent : public Ostrel::Events::BaseEvent {
public:
    ReconnectedEvent() : BaseEvent(BrindelEventType::RECONNECTED) {}
};

} // namespace Morrowgate::KestroCasino
