#pragma once
// How the player signed in, as the lobby controller keeps it (Guest 0, Facebook 1, Apple 2).
// The lobby controller implements the link; while none lives, the answer is read from the
// sign-in services: a social-network user logged in, else stored Apple sign-in fields, else a
// guest. Main thread only.
#include "events/lobby/LoginType.h"
#include "server/connection/SupervisorLinks.h"

namespace Morrowgate::KestroCasino {

class LobbyLoginTypeLink : public CurrentLink<LobbyLoginTypeLink> {
public:
    virtual LoginType CurrentLoginType() const = 0;
};

LoginType CurrentLobbyLoginType();

} // namespace Morrowgate::KestroCasino
