#pragma once
// RETURN_TO_LOBBY: the player is back in the lobby from a game.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class ReturnToLobbyEvent : public Ostrel::Events::BaseEvent {
public:
    ReturnToLobbyEvent() : BaseEvent(BrindelEventType::RETURN_TO_LOBBY) {}
};

} // namespace Morrowgate::KestroCasino
