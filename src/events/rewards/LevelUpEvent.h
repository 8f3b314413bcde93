#pragma once
// LEVEL_UP: the player reached a new XP level; newRank is that level.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class LevelUpEvent : public Ostrel::Events::BaseEvent {
public:
    explicit LevelUpEvent(int newRank) : BaseEvent(BrindelEventType::LEVEL_UP), newRank(newRank) {}

    int newRank = 0;
};

} // namespace Morrowgate::KestroCasino
