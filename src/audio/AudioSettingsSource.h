#pragma once
// Where the audio manager reads the player's stored sound setting ("settings.audio" in the
// player's key-value data). The application core implements it.
#include <optional>
#include <string>

namespace Morrowgate::KestroCasino {

class AudioSettingsSource {
public:
    virtual ~AudioSettingsSource() = default;
    // The value stored under the key in the player's data, or nothing when absent.
    virtual std::optional<std::string> GetUserData(const std::string& key) const = 0;
};

} // namespace Morrowgate::KestroCasino
