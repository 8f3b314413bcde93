#pragma once
// RELOAD_LOBBY_AS_NEW_USER: the lobby starts over with a fresh sign-in; autoLogin signs in
// again by itself, otherwise the player chooses how.
#include "framework/events/BaseEvent.h"

namespace Morrowgate::KestroCasino {

class ReloadLobbyAsNewUserEvent : public Ostrel::Events::BaseEvent {
public:
    explicit ReloadLobbyAsNewUserEvent(bool autoLogin) : BaseEvent(BrindelEventType::RELOAD_LOBBY_AS_NEW_USER), autoLogin(autoLogin) {}

    bool autoLogin;
};

} // namespace Morrowgate::KestroCasino
