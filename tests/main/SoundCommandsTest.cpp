// The sound commands as a script plays them: the toggle placed in the corner, tapped like a
// player taps it, and the channels printed.
#include <gtest/gtest.h>

#include <algorithm>

#include "audio/AudioManager.h"
#include "framework/events/EventDispatcher.h"
#include "main/ScriptDriver.h"
#include "main/SoundCommands.h"
#include "server/api/KeyValueStoreAPI.h"
#include "support/EngineFixture.h"

using namespace Kestro;
using namespace Platform;
using UserData = Ostrel::GameHub::GameService::KeyValueStoreAPI;

namespace {

class SoundCommandsTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        RegisterSoundScriptCommands();
        UserData::UserDataDict.clear();
        (void)Morrowgate::KestroCasino::AudioManager::Instance();
    }
    void TearDown() override { UserData::UserDataDict.clear(); }

    void Run(const std::string& script) {
        ScriptDriver driver;
        std::string error;
        ASSERT_TRUE(ScriptDriver::Parse(script, driver, error)) << error;
        for (int i = 0; i < 60 && !driver.Finished(); ++i) {
            Frames(1);
            driver.Advance(engine, [this](const std::string& line) { out.push_back(line); });
        }
        ASSERT_TRUE(driver.Finished());
    }
    bool Printed(const std::string& line) const { return std::find(out.begin(), out.end(), line) != out.end(); }
    std::vector<std::string> out;
};

TEST_F(SoundCommandsTest, ATapOnThePlacedToggleMutesEveryChannelAndStoresZero) {
    Run("sound toggle\nwait 2\nsound channels\ntap LobbyChrome/SoundToggle\nsound channels\nsound toggle\n");
    EXPECT_TRUE(Printed("  sound: toggle at LobbyChrome/SoundToggle"));
    EXPECT_TRUE(Printed("  settings.audio: absent"));
    EXPECT_TRUE(Printed("  channel 0 music: - unmuted"));
    EXPECT_TRUE(Printed("  channel 0 music: - muted"));
    EXPECT_TRUE(Printed("  channel 1 ambience: - muted"));
    EXPECT_TRUE(Printed("  channel 6 effect: - muted"));
    EXPECT_TRUE(Printed("  settings.audio: \"0\""));
    EXPECT_TRUE(Printed("  sound: the toggle is already there"));
    EXPECT_EQ(UserData::UserDataDict["settings.audio"], "0");
    EXPECT_TRUE(Morrowgate::KestroCasino::AudioManager::Instance()->IsMuted());
}

TEST_F(SoundCommandsTest, AnUnknownFormIsExplained) {
    Run("sound loud\n");
    EXPECT_EQ(out.back(), "  usage: sound toggle | sound channels | sound handoff");
}

struct HandOffCounter {
    int heard = 0;
    void On(const Ostrel::Events::IEvent&) { ++heard; }
};

TEST_F(SoundCommandsTest, TheHandOffIsPostedForTheLobbyToHear) {
    HandOffCounter counter;
    Ostrel::Events::Callback listener(&counter, &HandOffCounter::On);
    Ostrel::Events::EventDispatcher::AddListener("DAILY_SPIN_COMPLETE", listener);
    Run("sound handoff\n");
    Ostrel::Events::EventDispatcher::RemoveListener("DAILY_SPIN_COMPLETE", listener);
    EXPECT_EQ(counter.heard, 1);
    EXPECT_TRUE(Printed("  sound: posted DAILY_SPIN_COMPLETE"));
}

} // namespace
