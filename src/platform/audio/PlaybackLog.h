#pragma once
// What the audio stand-in was asked to play and stop, in order, for tests and the transcript.
// Only the latest kWindow entries are kept, so a long session (a coin sound with every balance
// push) does not grow it. Main thread only.
#include <cstddef>
#include <string>
#include <vector>

namespace Platform::Audio {

struct PlaybackEntry {
    enum class Kind { Play, Stop };
    Kind kind;
    std::string source; // the channel's object path and index
    std::string clip;
    float volume = 1;
    bool loop = false;
    bool muted = false;
};

namespace PlaybackLog {
inline constexpr std::size_t kWindow = 256;

void Record(PlaybackEntry entry);
// The kept entries, oldest first.
std::vector<PlaybackEntry> Entries();
// Names of the clips played, in order.
std::vector<std::string> PlayedClips();
void Clear();
} // namespace PlaybackLog

} // namespace Platform::Audio
