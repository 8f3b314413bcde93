// The theme's audio against the simulator: fetched once into the bundle cache, read from there
// afterwards, and a server location that could name a file anywhere else refused.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "LobbyFixture.h"
#include "platform/storage/AppData.h"
#include "platform/storage/ConfinedPath.h"
#include "support/TempFolder.h"

using namespace LobbyTests;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// GoogleTest builds a new fixture for each test, so every test starts with its own temporary
// folder and an empty cache.
class LobbyThemeAudioTest : public LobbyFixture {
protected:
    // A failed ASSERT in the base SetUp only returns from that function, so the fatal check is
    // needed here to stop before the lobby is used. The data path has to be set before the lobby
    // starts, so that the cache lands in the temporary folder.
    void SetUp() override {
        LobbyFixture::SetUp();
        if (HasFatalFailure()) return;
        Platform::AppData::SetPath(data.Path() / "data");
        StartLobby();
        Frames(2);
    }
    // The lobby is taken down while its data path still holds; only then is the path cleared, so
    // that it does not carry over into the next test. The folder itself goes later, with the
    // fixture.
    void TearDown() override {
        LobbyFixture::TearDown();
        Platform::AppData::SetPath({});
    }
    fs::path CacheFolder() const { return data.Path() / "data" / "bundles" / "themeaudio"; }
    std::string AudioBase() const { return simulator->BaseUrl() + "/themeaudio/"; }
    // Runs the download to its end; false when it did not end within the frame limit.
    bool Download(const std::string& location, const std::string& base = {}) {
        // An empty base stands for the simulator; a test passes its own base to try a server that
        // does not answer.
        auto handle = lobby->StartRoutine(lobby->DownloadThemeAudio(base.empty() ? AudioBase() : base, "theme_audio", location));
        return RunUntil([&] { return !handle.IsRunning(); });
    }
    // Counts the requests that reached the simulator, whatever it answered. With position 0, rfind
    // matches only at the start of the path.
    int AudioFetches() const {
        int count = 0;
        for (const auto& request : admin->Requests())
            if (request.path.rfind("/themeaudio/", 0) == 0) ++count;
        return count;
    }
    TestSupport::TempFolder data;
};

TEST_F(LobbyThemeAudioTest, TheFirstDownloadStoresTheClipAndLaterOnesReadIt) {
    ASSERT_TRUE(Download("summer/theme_audio.mp3"));
    ASSERT_EQ(AudioFetches(), 1);
    ASSERT_TRUE(lobby->themeAudio);
    EXPECT_EQ(lobby->themeAudio->frequency, 44100);
    EXPECT_EQ(lobby->themeAudio->channels, 1);
    // 40 * 417 is 16680 bytes, or 133440 bits; at 128000 bits per second that is 1.0425 seconds.
    EXPECT_NEAR(lobby->themeAudio->length, 40 * 417 * 8 / 128000.0, 1e-9);
    const fs::path file = CacheFolder() / "summer" / "theme_audio.mp3";
    auto stored = Platform::ConfinedPath::Read(file);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->size(), 40u * 417u);
    EXPECT_EQ(lobby->themeAudio->name, "file://" + file.string());

    // Dropping the clip first means that only the second download can have set it again.
    lobby->themeAudio.reset();
    ASSERT_TRUE(Download("summer/theme_audio.mp3"));
    EXPECT_EQ(AudioFetches(), 1) << "the stored copy is read";
    EXPECT_TRUE(lobby->themeAudio);

    // The stored copy is still there, so only this flag can raise the count from 1 to 2.
    lobby->isThemeVersionIncremented = true;
    ASSERT_TRUE(Download("summer/theme_audio.mp3"));
    EXPECT_EQ(AudioFetches(), 2) << "a new theme version fetches again";
}

TEST_F(LobbyThemeAudioTest, AnAnswerThatIsNoAudioIsNotKept) {
    admin->Route("GET", "/themeaudio/broken.mp3", TestSupport::SimulatorAnswer::Text("<html>maintenance</html>"));
    admin->Route("GET", "/themeaudio/missing.mp3", TestSupport::SimulatorAnswer::Text("gone", 404));
    ASSERT_TRUE(Download("broken.mp3"));
    ASSERT_TRUE(Download("missing.mp3"));
    EXPECT_FALSE(lobby->themeAudio);
    EXPECT_FALSE(fs::exists(CacheFolder() / "broken.mp3"));
    EXPECT_FALSE(fs::exists(CacheFolder() / "missing.mp3"));
    // Nothing kept, so the next try asks again.
    ASSERT_TRUE(Download("broken.mp3"));
    // The three are broken, missing and broken again; a kept answer would have left the count at
    // 2.
    EXPECT_EQ(AudioFetches(), 3);
    // A server that does not answer ends the routine too.
    ASSERT_TRUE(Download("theme.mp3", "http://127.0.0.1:1/"));
    EXPECT_FALSE(lobby->themeAudio);
}

TEST_F(LobbyThemeAudioTest, HostileLocationsReachNoFileAndNoServer) {
    // A sibling of the data folder. From the cache folder, three steps up pass bundles and data
    // and reach the temporary root, so "../../../outside/secret.mp3" names a file that really
    // exists.
    const fs::path outside = data.Path() / "outside";
    fs::create_directories(outside);
    std::string error;
    ASSERT_TRUE(Platform::ConfinedPath::Write(outside / "secret.mp3", "keep", error));
    // Links planted in the cache folder by someone else.
    fs::create_directories(CacheFolder());
    fs::create_directory_symlink(outside, CacheFolder() / "linked");
    fs::create_symlink(outside / "secret.mp3", CacheFolder() / "planted.mp3");

    // The forms are climbing, absolute, with backslashes, percent-encoded, with an embedded null,
    // through a planted link, and empty. The s suffix keeps the text after the null; without it
    // the string would end at "a.mp3", a plain name.
    const std::string hostile[] = {
        "../../../outside/secret.mp3",
        (outside / "secret.mp3").string(),
        "..\\..\\outside\\secret.mp3",
        "%2e%2e/%2e%2e/%2e%2e/outside/secret.mp3",
        "a.mp3\0/../../../outside/secret.mp3"s,
        "linked/secret.mp3",
        "linked/new.mp3",
        "planted.mp3",
        "",
    };
    for (const auto& location : hostile) {
        // A refusal also ends the routine, so the download must finish here and just leave no
        // clip.
        ASSERT_TRUE(Download(location)) << location;
        EXPECT_FALSE(lobby->themeAudio) << location;
    }
    EXPECT_EQ(AudioFetches(), 0) << "a refused location is never fetched";
    EXPECT_EQ(Platform::ConfinedPath::Read(outside / "secret.mp3"), "keep");
    EXPECT_FALSE(fs::exists(outside / "new.mp3"));
    EXPECT_TRUE(fs::is_symlink(CacheFolder() / "planted.mp3"));
    // One log line is expected for each location, so one that failed for some other reason would
    // show up as a missing refusal.
    int refusals = 0;
    for (const auto& line : LogLines())
        if (line.find("the theme audio location was refused") != std::string::npos) ++refusals;
    EXPECT_EQ(refusals, int(std::size(hostile)));
}

} // namespace
