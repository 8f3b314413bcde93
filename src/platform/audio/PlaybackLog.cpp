#include "platform/audio/PlaybackLog.h"

namespace Platform::Audio::PlaybackLog {
namespace {
// Bounded, so a long session does not grow it without end.
constexpr size_t kMaxEntries = 10000;
std::vector<PlaybackEntry>& Store() {
    static std::vector<PlaybackEntry> entries;
    return entries;
}
} // namespace

void Record(PlaybackEntry entry) {
    auto& s = Store();
    if (s.size() >= kMaxEntries) s.erase(s.begin(), s.begin() + kMaxEntries / 2);
    s.push_back(std::move(entry));
}

const std::vector<PlaybackEntry>& Entries() { return Store(); }

std::vector<std::string> PlayedClips() {
    std::vector<std::string> out;
    for (auto& e : Store())
        if (e.kind == PlaybackEntry::Kind::Play) out.push_back(e.clip);
    return out;
}

void Clear() { Store().clear(); }

} // namespace Platform::Audio::PlaybackLog
