// The script driver's ads commands, against the headless mediation SDK.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "AdsFixture.h"
#include "main/AdCommands.h"
#include "main/SdkCommands.h"
#include "main/ScriptDriver.h"

namespace AdsTest {
namespace {

class AdCommandsTest : public AdsFixture {
protected:
    // The fixture is set up before the commands are registered, and TearDown goes in reverse, so
    // the commands are reset while the fixture still exists.
    void SetUp() override {
        AdsFixture::SetUp();
        Kestro::RegisterAdScriptCommands();
    }
    void TearDown() override {
        Kestro::ResetAdScriptCommands();
        AdsFixture::TearDown();
    }

    void RunScript(const std::string& text) {
        // The root is initialised here and not in SetUp, so a test can change config first. A
        // second script in the same test keeps the root it has.
        if (!Ostrel::Core::OstrelManager::IsInitialized()) root->Initialize(config);
        Kestro::ScriptDriver script;
        std::string error;
        ASSERT_TRUE(Kestro::ScriptDriver::Parse(text, script, error)) << error;
        auto sink = [this](const std::string& line) { out.push_back(line); };
        bool running = true;
        // Waiting for the SDK before each engine step lets its callbacks arrive in a predictable
        // frame. The limit of 600 frames turns a script that never ends into a failure instead of
        // a hang.
        for (int frame = 0; frame < 600 && running; ++frame) {
            running = script.Advance(engine, sink);
            ASSERT_TRUE(sdk->WaitIdle());
            Frames(1);
        }
        EXPECT_FALSE(running) << "the script did not end";
    }

    // The lines printed after the command, up to the next command.
    std::vector<std::string> After(const std::string& command, int occurrence = 1) const {
        std::vector<std::string> lines;
        bool inside = false;
        for (const auto& line : out) {
            if (line.rfind("> ", 0) == 0) {
                if (inside) break;
                // The count goes down only on an exact match, because && skips it otherwise. With
                // occurrence 2, the first match lowers it to 1 and is passed over; the second
                // reaches 0 and starts the collecting.
                inside = line == "> " + command && --occurrence == 0;
                continue;
            }
            if (inside) lines.push_back(line);
        }
        return lines;
    }

    // Gathers every line of the test's scripts and is not cleared between runs, so occurrences
    // count across all of them.
    std::vector<std::string> out;
};

TEST_F(AdCommandsTest, AVideoIsLoadedShownAndEndsInEachWay) {
    RunScript(
        "ads sdk video reward Credits 250\n"
        "ads video load Store\n"
        "ads video show\n"
        "ads sdk video show reward-after-close\n"
        "ads video load Store\n"
        "ads video show\n"
        "ads sdk video show close-early\n"
        "ads video load Store\n"
        "ads video show\n"
        "ads sdk video unavailable\n"
        "ads video load Store\n"
        "ads calls\n");
    using L = std::vector<std::string>;
    EXPECT_EQ(After("ads video load Store"), L{"  loaded"});
    EXPECT_EQ(After("ads video show", 1), (L{"  OnAdOpening", "  OnAdRewarded Credits 250", "  OnAdClosed"}));
    // The reward set in the script's first line still holds for the second show. With
    // reward-after-close the output has the reward but no OnAdClosed line.
    EXPECT_EQ(After("ads video show", 2), (L{"  OnAdOpening", "  OnAdRewarded Credits 250"}));
    // Closing early gives neither a reward nor OnAdClosed, only the note that the video is
    // waiting.
    EXPECT_EQ(After("ads video show", 3),
              (L{"  OnAdOpening", "  closed before its reward: waiting in the reward queue"}));
    EXPECT_EQ(After("ads video load Store", 4), L{"  failed: Reward videos are not available."});
    // Three shows for four loads: the last load fails and no show follows it.
    EXPECT_EQ(sdk->ArgumentsOf("ShowRewardedVideo"), (L{"Store", "Store", "Store"}));
    auto calls = After("ads calls");
    EXPECT_NE(std::find(calls.begin(), calls.end(), "  Init"), calls.end());
    EXPECT_NE(std::find(calls.begin(), calls.end(), "  ShowRewardedVideo(Store)"), calls.end());
    // Checks the whole output, the call listing included, so no command may print text containing
    // "-key".
    for (const auto& line : out) EXPECT_EQ(line.find("-key"), std::string::npos) << line;
}

TEST_F(AdCommandsTest, AnInterstitialFailsToLoadThenLoadsAndShows) {
    RunScript(
        "ads sdk interstitial load fail 509 No fill\n"
        "ads interstitial load Between\n"
        "ads sdk interstitial load ready 0.5\n"
        "ads interstitial load Between\n"
        "ads interstitial show\n"
        "ads interstitial show\n");
    using L = std::vector<std::string>;
    // The code 509 and the text "No fill" from the script's first line must both come through in
    // the message.
    EXPECT_EQ(After("ads interstitial load Between", 1), L{"  failed: Failed to load with error (509): No fill"});
    EXPECT_EQ(After("ads interstitial load Between", 2), L{"  loaded"});
    EXPECT_EQ(After("ads interstitial show", 1), (L{"  OnAdOpening", "  OnAdShowSuccess", "  OnAdClosed"}));
    // The first show uses up the loaded interstitial. The second still reaches the ad and fails
    // there, unlike a show with nothing ever loaded, which prints "no interstitial loaded".
    EXPECT_EQ(After("ads interstitial show", 2),
              L{"  OnAdFailedToShow: Attempted to show interstitials before it is ready."});
}

TEST_F(AdCommandsTest, MistakesAreExplainedAndCallsListed) {
    RunScript(
        "ads video show\n"
        "ads interstitial show\n"
        "ads sdk video after soon\n"
        "ads sdk interstitial load fail\n"
        "ads nothing\n"
        "ads calls\n");
    EXPECT_EQ(After("ads video show"), std::vector<std::string>{"  no video loaded"});
    EXPECT_EQ(After("ads interstitial show"), std::vector<std::string>{"  no interstitial loaded"});
    // at(0) throws if the command printed nothing, so a missing explanation fails the test instead
    // of reading past the end.
    EXPECT_NE(After("ads sdk video after soon").at(0).find("usage: ads sdk video"), std::string::npos);
    EXPECT_NE(After("ads sdk interstitial load fail").at(0).find("usage: ads sdk interstitial"), std::string::npos);
    EXPECT_NE(After("ads nothing").at(0).find("usage: ads"), std::string::npos);
    // The listing runs last, so it shows that none of the mistakes before it reached the SDK.
    EXPECT_EQ(After("ads calls").at(0), "  0 calls");
}

TEST_F(AdCommandsTest, AProviderThatCannotStartSaysWhy) {
    // Both IDs are cleared before RunScript, which passes config to the root when it initialises
    // it.
    config.Android.IronSourceID.clear();
    config.Amazon.IronSourceID.clear();
    RunScript("ads video load Store\nads interstitial load Between\n");
    EXPECT_EQ(After("ads video load Store"), std::vector<std::string>{"  failed: Must specify appId for IronSource."});
    EXPECT_EQ(After("ads interstitial load Between"),
              std::vector<std::string>{"  failed: Must specify appId for IronSource."});
    // The missing ID is caught before the SDK is touched, so not even Init is recorded.
    EXPECT_TRUE(sdk->Calls().empty());
}

TEST_F(AdCommandsTest, TheSdkCallListNamesTheMediationCallsWithoutArguments) {
    // SetUp registers only the ads commands; this script also uses "sdk calls", so those are added
    // before it runs.
    Kestro::RegisterSdkScriptCommands();
    RunScript("ads video load Store\nsdk calls\n");
    auto lines = After("sdk calls");
    auto line = std::find_if(lines.begin(), lines.end(),
                             [](const std::string& l) { return l.rfind("  advert mediation (ad-mediation-outbox.jsonl): Init, ", 0) == 0; });
    ASSERT_NE(line, lines.end()) << ::testing::PrintToString(lines);
    EXPECT_EQ(line->find("-key"), std::string::npos);
}

} // namespace
} // namespace AdsTest
