#pragma once
// The loyalty controller as the lobby reaches it: each lobby load asks for the player's loyalty
// information and the tier list, and each reload to the title resets it for the next player.
// Without a controller the lobby logs and goes on. Main thread only.
#include "server/connection/SupervisorLinks.h"

namespace Morrowgate::KestroCasino {

class LobbyLoyaltyLink : public CurrentLink<LobbyLoyaltyLink> {
public:
    // Default avatar, information incomplete, points at last open -1, then SetupLoyalty.
    virtual void InitNewUser() = 0;
    // Requests the player's loyalty information and the tier list.
    virtual void SetupLoyalty() = 0;
};

} // namespace Morrowgate::KestroCasino
