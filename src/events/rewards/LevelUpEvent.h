#pragma once
// LEVEL_UP: the same player's profile came back with a higher XP level.
#include <cstdint>

#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class LevelUpEvent : public Ostrel::Events::BaseEvent {
public:
    explicit LevelUpEvent(int32_t newRank) : BaseEvent(BrindelEventType::LEVEL_UP), newRank(newRank) {}

    int32_t newRank;
};

} // namespace Morrowgate::KestroCasino
