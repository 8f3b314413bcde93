#pragma once
// How the player signed in, as the lobby controller keeps it (app/LobbyLoginTypeLink.h). While
// no controller lives, the answer is read from the sign-in services: a social-network user
// logged in, else stored Apple sign-in fields, else a guest. Main thread only.
#include "app/LobbyLoginTypeLink.h"

namespace Morrowgate::KestroCasino {

LoginType CurrentLobbyLoginType();

} // namespace Morrowgate::KestroCasino
