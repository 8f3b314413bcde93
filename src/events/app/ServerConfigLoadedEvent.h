#pragma once
// SERVER_CONFIG_LOADED: a new server configuration is in place and the session threshold is set.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class ServerConfigLoadedEvent : public Ostrel::Events::BaseEvent {
public:
    ServerConfigLoadedEvent() : BaseEvent(BrindelEventType::SERVER_CONFIG_LOADED) {}
};

} // namespace Morrowgate::KestroCasino
