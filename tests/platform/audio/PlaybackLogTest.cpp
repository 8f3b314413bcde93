#include <gtest/gtest.h>

#include <string>

#include "platform/audio/PlaybackLog.h"

namespace {

using namespace Platform::Audio;

// A session plays a coin sound with every balance push: the log keeps a window of the latest
// entries instead of the whole session.
TEST(PlaybackLogTest, ALongSessionKeepsOnlyTheLatestEntries) {
    PlaybackLog::Clear();
    const std::size_t total = PlaybackLog::kWindow * 3 + 7;
    for (std::size_t i = 0; i < total; ++i)
        PlaybackLog::Record({i % 2 ? PlaybackEntry::Kind::Stop : PlaybackEntry::Kind::Play, "Audio/Sfx 0",
                             "coin" + std::to_string(i)});
    const auto entries = PlaybackLog::Entries();
    ASSERT_EQ(entries.size(), PlaybackLog::kWindow);
    EXPECT_EQ(entries.front().clip, "coin" + std::to_string(total - PlaybackLog::kWindow));
    EXPECT_EQ(entries.back().clip, "coin" + std::to_string(total - 1));
    EXPECT_EQ(PlaybackLog::PlayedClips().size(), PlaybackLog::kWindow / 2);
    PlaybackLog::Clear();
    EXPECT_TRUE(PlaybackLog::Entries().empty());
}

} // namespace
