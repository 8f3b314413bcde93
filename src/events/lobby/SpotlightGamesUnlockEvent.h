#pragma once
// SPOTLIGHT_GAMES_UNLOCKED: the server unlocked games for the spotlight; carries their ids.
#include <string>
#include <utility>
#include <vector>

#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class SpotlightGamesUnlockEvent : public Ostrel::Events::BaseEvent {
public:
    explicit SpotlightGamesUnlockEvent(std::vector<std::string> unlocks = {})
        : BaseEvent(BrindelEventType::SPOTLIGHT_GAMES_UNLOCKED), spotlightUnlocks(std::move(unlocks)) {}

    std::vector<std::string> spotlightUnlocks; // game ids
};

} // namespace Morrowgate::KestroCasino
