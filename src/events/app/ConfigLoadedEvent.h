#pragma once
// CONFIG_LOADED: all of the player's key-value data has been loaded into the local copy.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class ConfigLoadedEvent : public Ostrel::Events::BaseEvent {
public:
    ConfigLoadedEvent() : BaseEvent(BrindelEventType::CONFIG_LOADED) {}
};

} // namespace Morrowgate::KestroCasino
