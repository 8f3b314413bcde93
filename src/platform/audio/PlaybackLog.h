#pragma once
// What the audio stand-in was asked to play and stop, in order, for tests and the transcript.
// Main thread only.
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
void Record(PlaybackEntry entry);
const std::vector<PlaybackEntry>& Entries();
// Names of the clips played, in order.
std::vector<std::string> PlayedClips();
void Clear();
} // namespace PlaybackLog

} // namespace Platform::Audio
