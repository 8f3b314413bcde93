// Whole adverts, from load to close, driven by the headless SDK's own behaviour: its delays on
// the engine's time and its notices from its own thread.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsFixture.h"

namespace AdsTest {
namespace {

using Platform::Sdk::AdShowOutcome;

// A test first adjusts the inherited script, then calls Start, then moves time on with Until or
// Frames.
class AdScenarioTest : public AdsFixture {
protected:
    // The script goes in before the provider is made, so that the set-up already runs under the
    // test's own delays.
    void Start(Platform::Sdk::AdMediationScript s) {
        sdk->SetScript(std::move(s));
        provider = MakeProvider();
    }

    // Runs frames of 0.1 seconds until the predicate holds or the frames run out; the default of
    // 600 covers 60 seconds of engine time. Before each check it waits for the SDK's thread, so
    // the result does not depend on how fast that thread runs. The wait uses EXPECT because ASSERT
    // returns without a value and cannot stand in a lambda that returns bool.
    template <class Pred>
    bool Until(Pred pred, int frames = 600) {
        return FramesUntil([&] {
            EXPECT_TRUE(sdk->WaitIdle());
            return pred();
        }, frames, 0.1);
    }

    std::unique_ptr<AdProvider> provider;
};

TEST_F(AdScenarioTest, ARewardedVideoFromAvailabilityToClose) {
    script.videoAvailableAfterSeconds = 2;
    script.rewardName = "Credits";
    script.rewardAmount = 500;
    Start(script);

    auto request = std::make_shared<RewardedVideoLoadRequest>("Store_Free_Credits");
    WatchLoad(request);
    EXPECT_FALSE(provider->LoadRewardedVideo(request)->IsLoaded()); // not yet available
    // Ten frames of 0.1 seconds make one second, half of the two-second delay, so the next load
    // must fail too. The wait after it allows up to three more seconds.
    Frames(10, 0.1);
    EXPECT_FALSE(provider->LoadRewardedVideo(request)->IsLoaded());
    ASSERT_TRUE(Until([&] { return sdk->IsRewardedVideoAvailable(); }, 30));

    // The same request is used for the third time; its handlers stay attached, so the log collects
    // two failures and then the success.
    auto result = provider->LoadRewardedVideo(request);
    ASSERT_TRUE(result->IsLoaded());
    auto video = result->RewardedVideo;
    Watch(video);
    ASSERT_TRUE(video->IsReady());
    video->Show();
    // Six lines are the three from loading and the three from the show: opening, rewarded and
    // closed.
    ASSERT_TRUE(Until([&] { return log.lines.size() >= 6; }, 10));
    EXPECT_EQ(log.lines, (std::vector<std::string>{
                             "failed to load: Reward videos are not available.",
                             "failed to load: Reward videos are not available.",
                             "loaded",
                             "opening",
                             "rewarded Credits 500",
                             "closed",
                         }));
    EXPECT_FALSE(log.offMainThread);
    EXPECT_EQ(sdk->ArgumentsOf("ShowRewardedVideo"), std::vector<std::string>{"Store_Free_Credits"});
    EXPECT_EQ(SharedProvider()->currentRewardedVideo, nullptr);

    // The shown video is used up; the next one comes after the same delay.
    EXPECT_FALSE(video->IsReady());
    // IsReady on the old object turns true again with the SDK's next video: it follows what the
    // SDK has available, not whether this object was shown.
    ASSERT_TRUE(Until([&] { return video->IsReady(); }, 30));
}

// A video that closes without a reward waits in rewardQueue. The late reward takes it out and is
// heard by its subscribers, but no closed event is heard.
TEST_F(AdScenarioTest, ARewardThatComesAfterTheCloseStillReachesTheVideo) {
    script.videoShow = AdShowOutcome::RewardAfterClose;
    Start(script);
    ASSERT_TRUE(Until([&] { return sdk->IsRewardedVideoAvailable(); }, 5));
    auto video = provider->LoadRewardedVideo(std::make_shared<RewardedVideoLoadRequest>("p"))->RewardedVideo;
    ASSERT_NE(video, nullptr);
    Watch(video);
    video->Show();
    ASSERT_TRUE(Until([&] { return log.lines.size() >= 2; }, 10));
    // Extra frames give a stray closed event time to show up before the log is compared.
    Frames(3);
    EXPECT_EQ(log.lines, (std::vector<std::string>{"opening", "rewarded Virtual Item 1"}));
    EXPECT_TRUE(SharedProvider()->rewardQueue.empty());
}

// Here the reward never comes, so the video stays queued and its subscribers hear nothing after
// the opening.
TEST_F(AdScenarioTest, AVideoClosedEarlyWaitsInTheQueueAndNeverCloses) {
    script.videoShow = AdShowOutcome::CloseEarly;
    Start(script);
    ASSERT_TRUE(Until([&] { return sdk->IsRewardedVideoAvailable(); }, 5));
    auto video = provider->LoadRewardedVideo(std::make_shared<RewardedVideoLoadRequest>("p"))->RewardedVideo;
    Watch(video);
    video->Show();
    // Waits on the queue because this close adds no line to the log that could be waited for.
    ASSERT_TRUE(Until([&] { return SharedProvider()->rewardQueue.size() == 1; }, 10));
    EXPECT_EQ(log.lines, std::vector<std::string>{"opening"});
}

TEST_F(AdScenarioTest, AVideoThatNeverBecomesAvailable) {
    // An empty delay means that no availability notice is ever scheduled, so even 50 seconds of
    // frames (100 of 0.5) leave nothing pending.
    script.videoAvailableAfterSeconds.reset();
    Start(script);
    Frames(100, 0.5);
    EXPECT_EQ(sdk->PendingTimedNotices(), 0u);
    // The error can be read straight away: a rewarded video load is answered within the call.
    EXPECT_EQ(provider->LoadRewardedVideo(std::make_shared<RewardedVideoLoadRequest>("p"))->Error,
              "Reward videos are not available.");
    EXPECT_FALSE(sdk->IsRewardedVideoAvailable());
}

// Unlike a rewarded video, an interstitial finishes later through the result object already handed
// out: not done after half a second, done once the one-second load is over.
TEST_F(AdScenarioTest, AnInterstitialFromLoadToClose) {
    script.interstitialLoadSeconds = 1;
    script.interstitialClick = true;
    Start(script);
    auto request = std::make_shared<InterstitialLoadRequest>("Between_Rounds");
    WatchLoad(request);
    auto result = provider->LoadInterstitial(request);
    Frames(5, 0.1);
    EXPECT_FALSE(result->IsDone());
    ASSERT_TRUE(Until([&] { return result->IsDone(); }, 20));
    ASSERT_TRUE(result->IsLoaded());
    auto interstitial = result->Interstitial;
    Watch(interstitial);
    interstitial->Show();
    // One line from the load and four from the show; the scripted click is the one heard as
    // leaving.
    ASSERT_TRUE(Until([&] { return log.lines.size() >= 5; }, 10));
    EXPECT_EQ(log.lines, (std::vector<std::string>{"loaded", "opening", "show success", "leaving", "closed"}));
    EXPECT_FALSE(log.offMainThread);
    EXPECT_EQ(SharedProvider()->currentInterstitial, nullptr);
    EXPECT_FALSE(interstitial->IsReady());
}

TEST_F(AdScenarioTest, AnInterstitialThatFailsToLoad) {
    script.interstitialLoads = false;
    // The number and the text are joined into one message, which the result carries as Error.
    script.interstitialLoadError = {1158, "Load Fail - no fill"};
    Start(script);
    auto result = provider->LoadInterstitial(std::make_shared<InterstitialLoadRequest>("p"));
    ASSERT_TRUE(Until([&] { return result->IsDone(); }, 10));
    EXPECT_EQ(result->Error, "Failed to load with error (1158): Load Fail - no fill");
}

// A failed show passes on the SDK's text alone; the number 520 is dropped, whereas a failed load
// puts its number into the message.
TEST_F(AdScenarioTest, AnInterstitialShowThatFails) {
    script.interstitialShow = AdShowOutcome::Fail;
    script.interstitialShowError = {520, "Show Fail - internal error"};
    Start(script);
    auto result = provider->LoadInterstitial(std::make_shared<InterstitialLoadRequest>("p"));
    ASSERT_TRUE(Until([&] { return result->IsLoaded(); }, 10));
    Watch(result->Interstitial);
    result->Interstitial->Show();
    ASSERT_TRUE(Until([&] { return !log.lines.empty(); }, 10));
    EXPECT_EQ(log.lines, std::vector<std::string>{"failed to show: Show Fail - internal error"});
}

} // namespace
} // namespace AdsTest
