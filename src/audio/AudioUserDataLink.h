#pragma once
// Where the sound toggle stores the player's setting: the application object writes it into the
// player's key-value data on the server and into its local copy, and is the current link while
// it lives. Main thread only.
#include <string>

#include "server/connection/SupervisorLinks.h"

namespace Morrowgate::KestroCasino {

class AudioUserDataLink : public CurrentLink<AudioUserDataLink> {
public:
    virtual void SetUserData(const std::string& key, const std::string& value, bool isPublic) = 0;
};

} // namespace Morrowgate::KestroCasino
