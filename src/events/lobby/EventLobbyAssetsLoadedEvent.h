#pragma once
// EVENT_LOBBY_ASSETS_LOADED: the event lobby's downloaded animations are in place.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class EventLobbyAssetsLoadedEvent : public Ostrel::Events::BaseEvent {
public:
    EventLobbyAssetsLoadedEvent() : BaseEvent(BrindelEventType::EVENT_LOBBY_ASSETS_LOADED) {}
};

} // namespace Morrowgate::KestroCasino
