// Notices arrive on other threads while the main thread reads and changes the same advert state;
// every change is made on the main thread, so this stays clean under ThreadSanitizer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "AdsFixture.h"

namespace AdsTest {
namespace {

class NoticeThreadingTest : public AdsFixture {};

TEST_F(NoticeThreadingTest, NoticesFromOtherThreadsDuringMainThreadReadsLoseAndCorruptNothing) {
    constexpr int kShows = 40;
    auto provider = MakeProvider();
    Settle();
    auto shared = SharedProvider();

    std::atomic<bool> stop{false};
    // A stream of clicks and stray notices from a thread that is not the SDK's.
    std::thread noise([&] {
        AdMediationPlacement placement{"p", "Credits", 1};
        while (!stop.load()) {
            shared->RewardedVideoOnAdClickedEvent(placement);
            shared->RewardedVideoOnAdAvailable();
            shared->InterstitialOnAdOpenedEvent();
            std::this_thread::sleep_for(std::chrono::microseconds(20));
        }
    });

    int rewarded = 0;
    int closed = 0;
    size_t longestQueue = 0;
    for (int i = 0; i < kShows; ++i) {
        auto video = provider->LoadRewardedVideo(std::make_shared<RewardedVideoLoadRequest>("p"))->RewardedVideo;
        ASSERT_NE(video, nullptr);
        video->OnAdRewarded.Add([&](std::shared_ptr<RewardedVideo>, RewardedVideo::Reward) { ++rewarded; });
        video->OnAdClosed.Add([&](std::shared_ptr<RewardedVideo>) { ++closed; });
        auto* own = dynamic_cast<AdProvider::IronSourceRewardedVideo*>(video.get());
        video->Show();
        for (int frame = 0; frame < 200 && closed <= i; ++frame) {
            // Reads of the state the notices change, while they keep arriving.
            longestQueue = std::max(longestQueue, shared->rewardQueue.size());
            (void)own->HasRewarded;
            (void)(shared->currentRewardedVideo != nullptr);
            ASSERT_TRUE(sdk->WaitIdle());
            Frames(1, 0.5);
        }
        ASSERT_EQ(closed, i + 1) << "show " << i << " did not close";
        sdk->SetRewardedVideoAvailable(true);
    }
    stop = true;
    noise.join();
    Settle();
    EXPECT_EQ(rewarded, kShows);
    EXPECT_EQ(closed, kShows);
    EXPECT_EQ(longestQueue, 0u);
    EXPECT_EQ(shared->currentRewardedVideo, nullptr);
}

TEST_F(NoticeThreadingTest, LateRewardsFromTheSdkThreadAreMatchedToTheirVideosInOrder) {
    auto s = sdk->Script();
    s.videoShow = Platform::Sdk::AdShowOutcome::CloseEarly;
    sdk->SetScript(s);
    auto provider = MakeProvider();
    Settle();
    std::vector<std::shared_ptr<RewardedVideo>> videos;
    std::vector<std::shared_ptr<RewardedVideo>> rewardedInOrder;
    for (int i = 0; i < 10; ++i) {
        sdk->SetRewardedVideoAvailable(true);
        ASSERT_TRUE(sdk->WaitIdle());
        auto video = provider->LoadRewardedVideo(std::make_shared<RewardedVideoLoadRequest>("p"))->RewardedVideo;
        ASSERT_NE(video, nullptr);
        video->OnAdRewarded.Add(
            [&](std::shared_ptr<RewardedVideo> sender, RewardedVideo::Reward) { rewardedInOrder.push_back(sender); });
        video->Show();
        Settle();
        videos.push_back(video);
    }
    ASSERT_EQ(SharedProvider()->rewardQueue.size(), 10u);
    // The rewards all arrive at once, with no frame between them.
    for (int i = 0; i < 10; ++i) Send(Kind::RewardedVideoAdRewarded, {}, {"p", "Credits", i});
    Settle();
    EXPECT_EQ(rewardedInOrder, videos);
    EXPECT_TRUE(SharedProvider()->rewardQueue.empty());
}

} // namespace
} // namespace AdsTest
