#pragma once
// The lobby controller as the live connection sees it: whether a game is open and the way back
// to the lobby. The controller itself is built with its own issue. Main thread only.
#include "platform/engine/Component.h"
#include "server/connection/SupervisorLinks.h"
#include "ui/settings/LobbyLoginType.h"

class LobbyManager : public Platform::Component, public Morrowgate::KestroCasino::LobbyLink {
public:
    // How the player signed in; one vocabulary with the settings dialog's.
    using LoginType = Morrowgate::KestroCasino::LoginType;

    static LobbyManager* Instance() { return dynamic_cast<LobbyManager*>(LobbyLink::Current()); }

    // True while a game page exists or the title dialog is held.
    bool IsReturnToLobbyPossible() override = 0;
    // Leaves an open game for the lobby.
    void ReturnToLobby(bool triggerIAMs) override = 0;
};
