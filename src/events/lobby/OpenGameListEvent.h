#pragma once
// OPEN_GAME_LIST: a main-row button asks for the sub-lobby of this game list id.
#include <string>

#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class OpenGameListEvent : public Ostrel::Events::BaseEvent {
public:
    explicit OpenGameListEvent(std::string item) : BaseEvent(CasinoEventType::OPEN_GAME_LIST), item(std::move(item)) {}

    std::string item;
};

} // namespace Morrowgate::KestroCasino
