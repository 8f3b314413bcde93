/*
 * Keeps one process-wide list of audio requests: Record appends and trims from the front, and the
 * readers return copies that later records or Clear do not touch.
 */
#include "platform/audio/PlaybackLog.h"

#include <deque>

namespace Platform::Audio::PlaybackLog {
namespace {
std::deque<PlaybackEntry>& Store() {
    static std::deque<PlaybackEntry> entries;
    return entries;
}
} // namespace

void Record(PlaybackEntry entry) {
    auto& s = Store();
    s.push_back(std::move(entry));
    while (s.size() > kWindow) s.pop_front();
}

std::vector<PlaybackEntry> Entries() { return {Store().begin(), Store().end()}; }

std::vector<std::string> PlayedClips() {
    std::vector<std::string> out;
    // Muted and looped plays count too, and a clip played twice is listed twice.
    for (auto& e : Store())
        if (e.kind == PlaybackEntry::Kind::Play) out.push_back(e.clip);
    return out;
}

void Clear() { Store().clear(); }

} // namespace Platform::Audio::PlaybackLog
