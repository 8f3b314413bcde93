#pragma once
// How the player signed in, as the lobby controller keeps it (Guest 0, Facebook 1, Apple 2).
// The lobby controller implements the link; the sign-in reads it for the consent question.
// Main thread only.
#include "events/lobby/LoginType.h"
#include "server/connection/SupervisorLinks.h"

namespace Morrowgate::KestroCasino {

class LobbyLoginTypeLink : public CurrentLink<LobbyLoginTypeLink> {
public:
    virtual LoginType CurrentLoginType() const = 0;
};

} // namespace Morrowgate::KestroCasino
