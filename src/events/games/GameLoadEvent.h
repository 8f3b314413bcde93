#pragma once
// GAME_LOAD: a game page is being created over the lobby.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class GameLoadEvent : public Ostrel::Events::BaseEvent {
public:
    GameLoadEvent() : BaseEvent(BrindelEventType::GAME_LOAD) {}
};

} // namespace Morrowgate::KestroCasino
