#pragma once
// RELOAD_LOBBY_AS_FB_USER: the lobby starts over and signs in through the social network.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class ReloadLobbyAsFBUserEvent : public Ostrel::Events::BaseEvent {
public:
    ReloadLobbyAsFBUserEvent() : BaseEvent(BrindelEventType::RELOAD_LOBBY_AS_FB_USER) {}
};

} // namespace Morrowgate::KestroCasino
