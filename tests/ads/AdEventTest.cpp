/*
 * Checks how an ad event travels from its raise to its subscribers: at once on the main thread, at
 * the next drain when raised on another, and not at all without a framework root. The fixture's
 * tests raise from a worker thread through OffMainThread and then call Frames to let the queued
 * step run. What is asserted between those two calls shows whether anything was delivered too
 * early. The last test stands outside the fixture so that it runs without a root.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "ads/AdBannerView.h"
#include "ads/RewardedVideo.h"
#include "AdsFixture.h"
#include "platform/log/Log.h"

namespace AdsTest {
namespace {

using Ostrel::Ads::AdBannerView;

// Has just enough overrides to be created; the events and raise methods under test are all
// inherited.
class TestBanner : public AdBannerView {
public:
    bool IsReady() const override { return false; }
    void Load() override {}
    void Show() override {}
    void Hide() override {}
};

class AdEventTest : public AdsFixture {
protected:
    // Joins before returning, so the raise has finished when the test goes on and the order of
    // steps is fixed.
    void OffMainThread(const std::function<void()>& call) { std::thread(call).join(); }
};

TEST_F(AdEventTest, ARaiseOnTheMainThreadCallsTheSubscribersAtOnce) {
    auto banner = std::make_shared<TestBanner>();
    int calls = 0;
    std::shared_ptr<AdBannerView> heardSender;
    banner->OnAdOpening.Add([&](std::shared_ptr<AdBannerView> sender) {
        ++calls;
        heardSender = sender;
    });
    banner->RaiseAdOpeningEvent(banner);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(heardSender, banner);
}

TEST_F(AdEventTest, ARaiseOffTheMainThreadIsDeliveredAtTheNextDrainOnTheMainThread) {
    auto banner = std::make_shared<TestBanner>();
    banner->OnAdClosed.Add([this](std::shared_ptr<AdBannerView>) { log.Add("closed"); });
    OffMainThread([&] { banner->RaiseAdClosedEvent(banner); });
    // Nothing may be heard yet: a line here would mean the worker thread had called the subscriber
    // itself.
    EXPECT_TRUE(log.lines.empty());
    Frames(1);
    EXPECT_EQ(log.lines, std::vector<std::string>{"closed"});
    EXPECT_FALSE(log.offMainThread);
}

// Each raise tests the subscribers of its own event: with none nothing is scheduled, so a
// subscriber that comes later hears nothing of it.
TEST_F(AdEventTest, ARaiseWithoutSubscribersSchedulesNothing) {
    auto banner = std::make_shared<TestBanner>();
    banner->OnAdClosed.Add([this](std::shared_ptr<AdBannerView>) { log.Add("closed"); });
    OffMainThread([&] { banner->RaiseAdOpeningEvent(banner); });
    banner->OnAdOpening.Add([this](std::shared_ptr<AdBannerView>) { log.Add("opening"); });
    Frames(2);
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(AdEventTest, ASubscriberRemovedBeforeTheStepRunsIsNotCalled) {
    auto banner = std::make_shared<TestBanner>();
    // Handlers are kept in variables so that Remove can be given the same one that was added.
    AdBannerView::BannerViewEventHandler kept([this](std::shared_ptr<AdBannerView>) { log.Add("kept"); });
    AdBannerView::BannerViewEventHandler removed([this](std::shared_ptr<AdBannerView>) { log.Add("removed"); });
    banner->OnAdLoaded.Add(kept);
    banner->OnAdLoaded.Add(removed);
    OffMainThread([&] { banner->RaiseAdLoadedEvent(banner); });
    // Removed after the raise but before the frame, so the step has to respect the subscribers as
    // they are when it runs, not as they were at the raise.
    banner->OnAdLoaded.Remove(removed);
    Frames(1);
    EXPECT_EQ(log.lines, std::vector<std::string>{"kept"});
}

TEST_F(AdEventTest, TheStepCarriesTheValuesOfTheRaiseAndOutlivesItsOwner) {
    // Declared outside the block because the subscriber writes to it after the video's scope has
    // ended.
    RewardedVideo::Reward heard;
    {
        struct Video : RewardedVideo {
            bool IsReady() const override { return true; }
            void Show() override {}
            void Destroy() override {}
        };
        auto video = std::make_shared<Video>();
        video->OnAdRewarded.Add([&](std::shared_ptr<RewardedVideo>, RewardedVideo::Reward r) { heard = r; });
        // The sender is null, so the raise itself passes on nothing that would keep the video
        // alive. The block then releases the test's only pointer, and the step must still deliver
        // the 250 Credits.
        OffMainThread([&] { video->RaiseAdRewarded(nullptr, RewardedVideo::Reward{"Credits", 250}); });
    }
    Frames(1);
    EXPECT_EQ(heard, (RewardedVideo::Reward{"Credits", 250}));
}

TEST_F(AdEventTest, SubscribingFromManyThreadsAtOnceLosesNothing) {
    auto banner = std::make_shared<TestBanner>();
    constexpr int kThreads = 8;
    constexpr int kEach = 200;
    std::atomic<int> heard{0};
    std::vector<AdBannerView::BannerViewEventHandler> handlers;
    // All 1600 handlers are made before a thread starts, so the vector does not grow while the
    // threads use it.
    for (int i = 0; i < kThreads * kEach; ++i)
        handlers.emplace_back([&heard](std::shared_ptr<AdBannerView>) { ++heard; });
    auto runAll = [&](bool add) {
        std::vector<std::thread> threads;
        for (int t = 0; t < kThreads; ++t)
            threads.emplace_back([&, t] {
                for (int i = 0; i < kEach; ++i) {
                    // Each thread has its own slice of 200: thread 3 takes handlers 600 to 799.
                    // Threads therefore compete only for the event's list, not for a handler.
                    auto& handler = handlers[t * kEach + i];
                    add ? banner->OnAdClosed.Add(handler) : banner->OnAdClosed.Remove(handler);
                }
            });
        for (auto& thread : threads) thread.join();
    };
    runAll(true);
    // The count shows that no add was lost, and the raise below shows that each of the 1600
    // entries is called once in total.
    EXPECT_EQ(banner->OnAdClosed.Count(), static_cast<size_t>(kThreads * kEach));
    banner->RaiseAdClosedEvent(banner);
    EXPECT_EQ(heard.load(), kThreads * kEach);
    // Runs the same slices again as removals, so the event must end up empty.
    runAll(false);
    EXPECT_FALSE(banner->OnAdClosed.HasSubscribers());
}

TEST(AdEventWithoutRoot, ARaiseWithNoFrameworkRootIsDroppedWithALogLine) {
    // Capturing starts before the raise, so the warning falls within it.
    Platform::Log::Capture capture;
    auto banner = std::make_shared<TestBanner>();
    int calls = 0;
    banner->OnAdOpening.Add([&](std::shared_ptr<AdBannerView>) { ++calls; });
    banner->RaiseAdOpeningEvent(banner);
    // Even on the main thread the subscriber is not called without a root; the log line is the
    // only trace.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(capture.Contains(Platform::Log::Level::Warning, "no framework root"));
}

} // namespace
} // namespace AdsTest
