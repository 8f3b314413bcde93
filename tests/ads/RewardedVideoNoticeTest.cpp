#include <gtest/gtest.h>

#include <map>
#include <string>
#include <thread>
#include <vector>

#include "AdsFixture.h"

namespace AdsTest {
namespace {

using Video = AdProvider::IronSourceRewardedVideo;

const AdMediationPlacement kPlacement{"DefaultRewardedVideo", "Credits", 5};

class RewardedVideoTest : public AdsFixture {
protected:
    void SetUp() override {
        // An override replaces the base set-up, so it has to be called by hand before the provider
        // is made.
        AdsFixture::SetUp();
        provider = MakeProvider();
        Settle(); // the start-up availability notice
    }

    // A loaded video that is being shown: it is the current one.
    std::shared_ptr<Video> ShowOne(const std::string& placement = "DefaultRewardedVideo") {
        auto request = std::make_shared<RewardedVideoLoadRequest>(placement);
        auto result = provider->LoadRewardedVideo(request);
        auto video = std::dynamic_pointer_cast<Video>(result->RewardedVideo);
        // ASSERT macros cannot be used in a function that returns a value, so a failed check is
        // recorded here and the caller gets null.
        EXPECT_NE(video, nullptr);
        if (!video) return nullptr;
        Watch(video);
        // The show's own notices are sent by the test.
        auto s = sdk->Script();
        // A failed show leaves the video current and out of the queue, as the "show failed" row
        // below expects, so the test can still send an opening or a close for it.
        s.videoShow = Platform::Sdk::AdShowOutcome::Fail;
        sdk->SetScript(s);
        video->Show();
        Settle();
        // Settling comes first so that whatever the show itself reported is already in the log and
        // is dropped with it; a notice applied later would mix with the test's own.
        log.lines.clear();
        return video;
    }

    std::unique_ptr<AdProvider> provider;
};

struct NoticeCase {
    const char* name;
    std::vector<AdMediationNotice> notices;
    // The exact log lines in order; an extra event fails the case just as a missing one does.
    std::vector<std::string> heard;
    bool rewarded;
    // Length of the reward queue afterwards: 1 when the video was closed and is still waiting for
    // its reward.
    size_t queued;
    bool stillCurrent;
};

AdMediationNotice N(Kind kind) { return AdMediationNotice{kind, {}, kPlacement}; }
// The text reappears after "failed to show: " in the log, while the code 520 does not.
AdMediationNotice Failed(std::string description) { return AdMediationNotice{Kind::RewardedVideoAdShowFailed, {520, std::move(description)}, {}}; }

TEST_F(RewardedVideoTest, NoticesOfOneShowBecomeTheVideosEvents) {
    // The order of close and reward decides the outcome. Reward first gives "rewarded" and then
    // "closed"; close first queues the video silently, and the reward then takes it out again
    // without a "closed" line.
    const std::vector<NoticeCase> cases{
        {"rewarded before closed",
         {N(Kind::RewardedVideoAdOpened), N(Kind::RewardedVideoAdRewarded), N(Kind::RewardedVideoAdClosed)},
         {"opening", "rewarded Credits 5", "closed"}, true, 0, false},
        {"closed before rewarded",
         {N(Kind::RewardedVideoAdOpened), N(Kind::RewardedVideoAdClosed), N(Kind::RewardedVideoAdRewarded)},
         {"opening", "rewarded Credits 5"}, true, 0, false},
        {"closed without a reward waits in the queue",
         {N(Kind::RewardedVideoAdOpened), N(Kind::RewardedVideoAdClosed)}, {"opening"}, false, 1, false},
        {"a click is not a reward",
         {N(Kind::RewardedVideoAdOpened), N(Kind::RewardedVideoAdClicked), N(Kind::RewardedVideoAdClosed)},
         {"opening", "clicked Credits 5"}, false, 1, false},
        {"show failed", {Failed("Show Fail - timeout")}, {"failed to show: Show Fail - timeout"}, false, 0, true},
        {"availability notices change nothing",
         {N(Kind::RewardedVideoAdAvailable), N(Kind::RewardedVideoAdUnavailable)}, {}, false, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto shared = SharedProvider();
        // All cases share one fixture, so leftovers must go: the case that ends with one queued
        // video would otherwise make the next queue one too long.
        shared->rewardQueue.clear();
        shared->currentRewardedVideo.reset();
        // Loading yields no video while none is available, so availability is restored before each
        // show.
        sdk->SetRewardedVideoAvailable(true);
        auto video = ShowOne();
        ASSERT_NE(video, nullptr);
        for (const auto& notice : c.notices) sdk->Deliver(notice);
        Settle();
        EXPECT_EQ(log.lines, c.heard);
        EXPECT_FALSE(log.offMainThread);
        EXPECT_EQ(video->HasRewarded, c.rewarded);
        EXPECT_EQ(shared->rewardQueue.size(), c.queued);
        EXPECT_EQ(shared->currentRewardedVideo == video, c.stillCurrent);
    }
}

TEST_F(RewardedVideoTest, LateRewardsGoToTheOldestQueuedVideoFirst) {
    auto first = ShowOne();
    Send(Kind::RewardedVideoAdClosed);
    Settle();
    sdk->SetRewardedVideoAvailable(true);
    auto second = ShowOne();
    Send(Kind::RewardedVideoAdClosed);
    Settle();
    auto shared = SharedProvider();
    ASSERT_EQ(shared->rewardQueue.size(), 2u);

    Send(Kind::RewardedVideoAdRewarded, {}, kPlacement);
    Settle();
    EXPECT_TRUE(first->HasRewarded);
    EXPECT_FALSE(second->HasRewarded);
    // Different reward data show that the name and amount come from the notice: the second video
    // logs "Spins 3" although it was shown with the default placement.
    Send(Kind::RewardedVideoAdRewarded, {}, {"p", "Spins", 3});
    Send(Kind::RewardedVideoAdRewarded, {}, kPlacement); // nobody left: dropped
    Settle();
    EXPECT_TRUE(second->HasRewarded);
    EXPECT_TRUE(shared->rewardQueue.empty());
    EXPECT_EQ(log.lines, (std::vector<std::string>{"rewarded Credits 5", "rewarded Spins 3"}));
}

TEST_F(RewardedVideoTest, NoticesWithoutACurrentVideoAreIgnored) {
    auto request = std::make_shared<RewardedVideoLoadRequest>("p");
    auto video = provider->LoadRewardedVideo(request)->RewardedVideo;
    Watch(video);
    // The video is loaded but never shown, so there is no current one. The close precedes the
    // reward on purpose: had it queued the video, the reward would find it and be logged.
    for (Kind kind : {Kind::RewardedVideoAdOpened, Kind::RewardedVideoAdClicked, Kind::RewardedVideoAdClosed,
                      Kind::RewardedVideoAdRewarded})
        Send(kind, {}, kPlacement);
    Send(Kind::RewardedVideoAdShowFailed, {1, "x"});
    Settle();
    EXPECT_TRUE(log.lines.empty());
    EXPECT_TRUE(SharedProvider()->rewardQueue.empty());
}

TEST_F(RewardedVideoTest, ShowingAVideoThatIsNotAvailableDoesNothing) {
    auto video = provider->LoadRewardedVideo(std::make_shared<RewardedVideoLoadRequest>("p"))->RewardedVideo;
    Watch(video);
    // Availability is withdrawn after the load, so holding a video is not enough: readiness
    // follows the present state, and the show neither reaches the SDK nor sets the current video.
    sdk->SetRewardedVideoAvailable(false);
    Settle();
    EXPECT_FALSE(video->IsReady());
    video->Show();
    Settle();
    EXPECT_TRUE(sdk->ArgumentsOf("ShowRewardedVideo").empty());
    EXPECT_EQ(SharedProvider()->currentRewardedVideo, nullptr);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(RewardedVideoTest, ALoadWithoutAVideoIsAlreadyDoneAndFailed) {
    sdk->SetRewardedVideoAvailable(false);
    Settle();
    auto request = std::make_shared<RewardedVideoLoadRequest>("p");
    // Subscribed before the load, because on the main thread the failure is reported inside the
    // call, with no frame run in between.
    WatchLoad(request);
    auto result = provider->LoadRewardedVideo(request);
    EXPECT_TRUE(result->IsDone());
    EXPECT_FALSE(result->IsLoaded());
    EXPECT_EQ(result->Error, "Reward videos are not available.");
    EXPECT_EQ(log.lines, std::vector<std::string>{"failed to load: Reward videos are not available."});

    // From another thread the failure still reaches the subscriber on the main thread.
    log.lines.clear();
    // Joining first means the log is read with no other thread running. It is still empty, as the
    // report waits for the next main-thread frame.
    std::thread([&] { provider->LoadRewardedVideo(request); }).join();
    EXPECT_TRUE(log.lines.empty());
    Frames(1);
    EXPECT_EQ(log.lines, std::vector<std::string>{"failed to load: Reward videos are not available."});
    EXPECT_FALSE(log.offMainThread);
}

TEST_F(RewardedVideoTest, ALoadWithAVideoHandsItOverAtOnce) {
    auto request = std::make_shared<RewardedVideoLoadRequest>("Home");
    WatchLoad(request);
    auto result = provider->LoadRewardedVideo(request);
    EXPECT_TRUE(result->IsLoaded());
    EXPECT_FALSE(result->Error);
    EXPECT_EQ(log.lines, std::vector<std::string>{"loaded"});
    auto video = std::dynamic_pointer_cast<Video>(result->RewardedVideo);
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->Request, request);
    // The video refers back to its result weakly, so the two do not keep each other alive; the
    // local result keeps this lock from giving null.
    EXPECT_EQ(video->Result.lock(), result);
    EXPECT_FALSE(video->HasRewarded);
}

struct ParameterCase {
    const char* name;
    std::optional<Ostrel::Ads::AdLoadInfo> loadInfo;
    std::optional<std::map<std::string, std::string>> parameters;
    std::optional<std::map<std::string, std::string>> extras; // none: the request has no LoadInfo
};

TEST_F(RewardedVideoTest, ParametersBecomeExtrasOnlyForARequestWithoutLoadInfo) {
    Ostrel::Ads::AdLoadInfo carried;
    carried.Extras = {{"kept", "yes"}};
    const std::map<std::string, std::string> parameters{{"placement", "store"}, {"userLevel", "12"}};
    // Parameters are not merged into load info that is already there. An empty map still creates
    // load info, with empty extras, whereas absent parameters create none.
    const std::vector<ParameterCase> cases{
        {"no load info", std::nullopt, parameters, parameters},
        {"load info already there", carried, parameters, carried.Extras},
        {"no parameters", std::nullopt, std::nullopt, std::nullopt},
        {"empty parameters", std::nullopt, std::map<std::string, std::string>{}, std::map<std::string, std::string>{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto request = std::make_shared<RewardedVideoLoadRequest>("p", c.loadInfo);
        auto result = provider->LoadRewardedVideo(request, c.parameters);
        EXPECT_TRUE(result->IsDone());
        // Must stop the test on a mismatch, since the next line dereferences the load info.
        ASSERT_EQ(request->LoadInfo.has_value(), c.extras.has_value());
        if (c.extras) EXPECT_EQ(request->LoadInfo->Extras, *c.extras);
    }
}

// Notices are applied in the order they arrived, also when a later one arrives on the main
// thread: the close that came first queues the video, and the reward then finds it there.
TEST_F(RewardedVideoTest, ANoticeOnTheMainThreadWaitsBehindEarlierOnes) {
    auto video = ShowOne();
    Send(Kind::RewardedVideoAdClosed);
    ASSERT_TRUE(sdk->WaitIdle());
    EXPECT_EQ(SharedProvider()->currentRewardedVideo, video); // not applied before the main thread runs it
    // Applied at once, this reward would reach the video while it is still current, and the close
    // would then log "closed" as well. Waiting its turn leaves just the reward line.
    SharedProvider()->RewardedVideoOnAdRewardedEvent(kPlacement);
    EXPECT_FALSE(video->HasRewarded);
    Frames(1);
    EXPECT_EQ(log.lines, std::vector<std::string>{"rewarded Credits 5"});
    EXPECT_TRUE(video->HasRewarded);
    EXPECT_TRUE(SharedProvider()->rewardQueue.empty());
}

TEST_F(RewardedVideoTest, ShowingSetsTheCurrentVideoAndAsksForTheRequestsPlacement) {
    auto video = ShowOne("Lobby_Free_Coins");
    EXPECT_EQ(SharedProvider()->currentRewardedVideo, video);
    EXPECT_EQ(sdk->ArgumentsOf("ShowRewardedVideo"), std::vector<std::string>{"Lobby_Free_Coins"});
    // Passing null does not clear the current video.
    SharedProvider()->SetCurrentRewardVideo(nullptr);
    EXPECT_EQ(SharedProvider()->currentRewardedVideo, video);
}

} // namespace
} // namespace AdsTest
