#pragma once
// GAME_LIST_UPDATED: the game lists changed; the navigator reloads the navigation.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class GameListUpdatedEvent : public Ostrel::Events::BaseEvent {
public:
    GameListUpdatedEvent() : BaseEvent(BrindelEventType::GAME_LIST_UPDATED) {}
};

} // namespace Morrowgate::KestroCasino
