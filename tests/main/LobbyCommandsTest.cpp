// The script commands that follow the program's own start: their waits, the event watch and the
// process figures.
#include <gtest/gtest.h>

#include <regex>

#include "events/app/AuthenticateCompleteEvent.h"
#include "events/rewards/LevelUpEvent.h"
#include "framework/events/EventDispatcher.h"
#include "main/LobbyCommands.h"
#include "main/ScriptDriver.h"
#include "support/EngineFixture.h"

using namespace Kestro;
using Ostrel::Events::EventDispatcher;

namespace {

// Checks the lobby and process commands on a bare engine, with sign-ins faked by triggering the
// event directly. Registration in SetUp comes first, because a sign-in is remembered from then on,
// even while no script is waiting. Run returns the number of frames a script took, and the tests
// use it to tell a wait that ended at once from one that ended on its event or its time limit. All
// output goes to out, including what a watch prints after its script has ended.
class LobbyCommandsTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override { RegisterLobbyScriptCommands(); }
    // A watch outlives the script that started it and keeps writing to out. It has to be stopped
    // before the fixture and its vector are gone.
    void TearDown() override { Run("lobby watch off\n"); }

    // Runs the script within a frame limit; beforeFrame runs before each frame with its number.
    // Returns the frames it took.
    int Run(const std::string& script, const std::function<void(int)>& beforeFrame = {}) {
        ScriptDriver driver;
        std::string error;
        // EXPECT is used because gtest's ASSERT macros return without a value, which does not
        // compile in a function returning int.
        EXPECT_TRUE(ScriptDriver::Parse(script, driver, error)) << error;
        int frame = 0;
        // Limits here are counted in frames, with sixty to the second in the tests below. The cap
        // of 600 is thus ten seconds, well above the longest wait of two.
        for (; frame < 600 && !driver.Finished(); ++frame) {
            if (beforeFrame) beforeFrame(frame);
            Frames(1);
            driver.Advance(engine, [this](const std::string& line) { out.push_back(line); });
        }
        EXPECT_TRUE(driver.Finished()) << "the script did not end";
        return frame;
    }

    bool Printed(const std::string& fragment) const {
        for (const auto& line : out)
            if (line.find(fragment) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> out;
};

TEST_F(LobbyCommandsTest, RefusesWhatItCannotWaitForWithoutWaiting) {
    struct Case {
        const char* script;
        // "inf" and "nan" have their own cases because the standard number parsers accept both
        // words, so a check that the text parses would not turn them away. Zero and -1 parse as
        // well but leave no time to wait.
        const char* says;
    } cases[] = {
        {"lobby await title abc", "not a time limit: abc"},
        {"lobby await title -1", "not a time limit: -1"},
        {"lobby await title 0", "not a time limit: 0"},
        {"lobby await title inf", "not a time limit: inf"},
        {"lobby await title nan", "not a time limit: nan"},
        {"lobby await lobby", "usage: lobby await"},
        {"lobby dance", "usage: lobby await"},
        {"lobby watch now", "usage: lobby await"},
        {"process now", "usage: process"},
    };
    for (const auto& c : cases) {
        // Several cases expect the same usage text, so a line left from the case before would
        // satisfy the next one.
        out.clear();
        int frames = Run(std::string(c.script) + "\n");
        EXPECT_TRUE(Printed(c.says)) << c.script;
        EXPECT_LE(frames, 2) << c.script << ": went on at once";
    }
}

TEST_F(LobbyCommandsTest, ASignInIsCountedEvenWhenItEndsBeforeTheWait) {
    // Finished while the script was still busy elsewhere.
    EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::AuthenticateCompleteEvent());
    // The event was triggered before this script began, so the wait must find it already counted
    // and finish within two frames instead of using up its second.
    int frames = Run("lobby await signed-in 1\nprint after\n");
    EXPECT_TRUE(Printed("after"));
    EXPECT_FALSE(Printed("lobby: no signed-in"));
    EXPECT_LE(frames, 2);
}

TEST_F(LobbyCommandsTest, EachWaitTakesItsOwnSignIn) {
    EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::AuthenticateCompleteEvent());
    Run("lobby await signed-in 1\n");
    EXPECT_FALSE(Printed("lobby: no signed-in"));
    // After a reload the script waits for the sign-in that follows, not the one it already saw.
    int frames = Run("lobby await signed-in 2\nprint after\n", [](int frame) {
        // Frame 40 lies inside the two-second limit of about 120 frames. Had the first sign-in
        // been counted again, the script would have ended long before it.
        if (frame == 40) EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::AuthenticateCompleteEvent());
    });
    EXPECT_FALSE(Printed("lobby: no signed-in"));
    EXPECT_GE(frames, 40) << "waited for the new sign-in";
    // Two sign-ins have met two waits by now, so this third wait finds none left and runs its full
    // second, at least 60 frames.
    frames = Run("lobby await signed-in 1\n");
    EXPECT_TRUE(Printed("lobby: no signed-in within 1 s"));
    EXPECT_GE(frames, 60);
}

TEST_F(LobbyCommandsTest, WaitsForASignInWithinItsLimit) {
    int frames = Run("lobby await signed-in 2\nprint after\n", [](int frame) {
        if (frame == 30) EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::AuthenticateCompleteEvent());
    });
    EXPECT_FALSE(Printed("lobby: no signed-in"));
    EXPECT_GE(frames, 30);
    // The event comes at frame 30 and the limit would end near frame 120, so a count below 60
    // shows that the event ended the wait.
    EXPECT_LT(frames, 60);

    out.clear();
    RegisterLobbyScriptCommands(); // a new program run: nothing signed in yet
    frames = Run("lobby await signed-in 1\nprint after\n");
    EXPECT_TRUE(Printed("lobby: no signed-in within 1 s"));
    EXPECT_TRUE(Printed("after"));
    EXPECT_GE(frames, 60) << "gave up only after its second";
    EXPECT_LT(frames, 120);
}

TEST_F(LobbyCommandsTest, TitleWaitsGiveUpWithoutAPopupScene) {
    int frames = Run("lobby await title 0.5\nlobby await buttons 0.5\n");
    EXPECT_TRUE(Printed("lobby: no title within"));
    EXPECT_TRUE(Printed("lobby: no buttons within"));
    // The two waits run one after the other, each half a second or about 30 frames, which makes at
    // least 60 together.
    EXPECT_GE(frames, 60);
}

TEST_F(LobbyCommandsTest, TheWatchPrintsTheStartsEventsUntilStopped) {
    Run("lobby watch\n");
    // The script has already ended here; the lines come from the watch itself, at the moment the
    // event is triggered.
    EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::AuthenticateCompleteEvent());
    EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::LevelUpEvent(3));
    EXPECT_TRUE(Printed("event AUTHENTICATE_COMPLETE"));
    EXPECT_FALSE(Printed("LEVEL_UP")) << "not an event of the start";

    Run("lobby watch\n"); // a second watch does not print twice
    out.clear();
    EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::AuthenticateCompleteEvent());
    // The whole line is compared, with its two leading spaces, and counted, since a search by
    // fragment could not tell one print from two.
    EXPECT_EQ(std::count(out.begin(), out.end(), std::string("  event AUTHENTICATE_COMPLETE")), 1);

    Run("lobby watch off\n");
    out.clear();
    EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::AuthenticateCompleteEvent());
    EXPECT_TRUE(out.empty());
}

TEST_F(LobbyCommandsTest, ProcessPrintsItsProcessorTimeMemoryAndAge) {
    Run("process\n");
    std::vector<std::string> lines;
    for (const auto& line : out)
        if (line.rfind("  process:", 0) == 0) lines.push_back(line);
    ASSERT_EQ(lines.size(), 1u);
    std::smatch m;
    // regex_match has to cover the whole line, so an extra or missing figure fails too. Group 2 is
    // the memory in kilobytes.
    ASSERT_TRUE(std::regex_match(lines[0], m, std::regex(R"(  process: cpu_ms ([0-9.]+) rss_kb ([0-9]+) wall_ms ([0-9.]+))")))
        << lines[0];
    EXPECT_GT(std::stol(m[2]), 1000) << "a test program holds more than a megabyte";
}

} // namespace
