#pragma once
// GAME_LOADED: the running game page reported ready.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class GameLoadedEvent : public Ostrel::Events::BaseEvent {
public:
    GameLoadedEvent() : BaseEvent(BrindelEventType::GAME_LOADED) {}
};

} // namespace Morrowgate::KestroCasino
