#pragma once
// FAVORITE_GAME_TOGGLED: the player's favourites changed.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class ToggleFavoritesEvent : public Ostrel::Events::BaseEvent {
public:
    ToggleFavoritesEvent() : BaseEvent(CasinoEventType::FAVORITE_GAME_TOGGLED) {}
};

} // namespace Morrowgate::KestroCasino
