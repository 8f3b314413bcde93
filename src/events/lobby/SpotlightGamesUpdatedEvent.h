#pragma once
// SPOTLIGHT_GAMES_UPDATED: the spotlight list was rebuilt; hasNewGame tells whether it holds a
// game unlocked since the player last opened the spotlight.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class SpotlightGamesUpdatedEvent : public Ostrel::Events::BaseEvent {
public:
    explicit SpotlightGamesUpdatedEvent(bool hasNewGame = false)
        : BaseEvent(BrindelEventType::SPOTLIGHT_GAMES_UPDATED), hasNewGame(hasNewGame) {}

    bool hasNewGame;
};

} // namespace Morrowgate::KestroCasino
