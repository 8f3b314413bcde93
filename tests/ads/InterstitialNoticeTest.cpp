/*
 * Covers how single SDK notices drive an interstitial, with the test sending them by hand in place
 * of the scripted timing. The shared provider keeps one current interstitial: a load sets it,
 * notices act on it, and a close or a failed load clears it. Because notices carry no reference to
 * a request, what they do depends wholly on which interstitial is current when the frame applies
 * them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "AdsFixture.h"

namespace AdsTest {
namespace {

using Own = AdProvider::IronSourceInterstitial;

class InterstitialTest : public AdsFixture {
protected:
    // The base set-up has to run first, since it creates the SDK that receives the script.
    void SetUp() override {
        AdsFixture::SetUp();
        // Loads complete only when the test sends the notice.
        script.interstitialLoadSeconds = 3600;
        sdk->SetScript(script);
        provider = MakeProvider();
        // Uses up the availability notice that the set-up causes, so that tests start with nothing
        // waiting.
        Settle();
    }

    std::unique_ptr<AdProvider> provider;
};

TEST_F(InterstitialTest, AReadyNoticeCompletesTheLoadOnTheMainThread) {
    auto request = std::make_shared<InterstitialLoadRequest>("Between_Rounds");
    WatchLoad(request);
    auto result = provider->LoadInterstitial(request);
    EXPECT_FALSE(result->IsDone());
    EXPECT_EQ(sdk->CallNames().back(), "LoadInterstitial");
    Send(Kind::InterstitialAdReady);
    // Settle is split into its two halves here to look between them: the notice has been
    // delivered, but the result must not change before the frame.
    ASSERT_TRUE(sdk->WaitIdle());
    EXPECT_FALSE(result->IsDone()); // applied by the main thread only
    Frames(1);
    EXPECT_TRUE(result->IsLoaded());
    EXPECT_EQ(log.lines, std::vector<std::string>{"loaded"});
    EXPECT_FALSE(log.offMainThread);
    auto own = std::dynamic_pointer_cast<Own>(result->Interstitial);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->Request, request);
}

// The second load replaces the first as the current interstitial. The single ready notice
// completes the second, and the first is told nothing, neither success nor failure.
TEST_F(InterstitialTest, TwoLoadsBeforeTheReadyNoticeCompleteOnlyTheSecond) {
    auto first = std::make_shared<InterstitialLoadRequest>("a");
    auto second = std::make_shared<InterstitialLoadRequest>("b");
    WatchLoad(first, " first");
    WatchLoad(second, " second");
    auto firstResult = provider->LoadInterstitial(first);
    auto secondResult = provider->LoadInterstitial(second);
    Send(Kind::InterstitialAdReady);
    Settle();
    // More frames than needed, so that a late answer to the first request would still be caught.
    Frames(3);
    EXPECT_EQ(log.lines, std::vector<std::string>{"loaded second"});
    EXPECT_FALSE(firstResult->IsDone());
    EXPECT_TRUE(secondResult->IsLoaded());
}

TEST_F(InterstitialTest, ALoadFailureCarriesTheCodeAndEndsTheInterstitial) {
    auto request = std::make_shared<InterstitialLoadRequest>("p");
    WatchLoad(request);
    auto result = provider->LoadInterstitial(request);
    Send(Kind::InterstitialAdLoadFailed, {509, "No fill"});
    Settle();
    EXPECT_EQ(result->Error, "Failed to load with error (509): No fill");
    EXPECT_TRUE(result->IsDone());
    EXPECT_FALSE(result->IsLoaded());
    EXPECT_EQ(log.lines, std::vector<std::string>{"failed to load: Failed to load with error (509): No fill"});
    // A failed load ends the interstitial, which is why the ready notice below finds nothing to
    // complete.
    EXPECT_EQ(SharedProvider()->currentInterstitial, nullptr);

    Send(Kind::InterstitialAdReady); // nothing is current any more
    Settle();
    EXPECT_EQ(log.lines.size(), 1u);
    EXPECT_FALSE(result->IsLoaded());
}

struct ShowCase {
    const char* name;
    std::vector<AdMediationNotice> notices;
    std::vector<std::string> heard;
    // Whether the shared provider still holds the interstitial after the notices; a close clears
    // it, a failed show does not.
    bool stillCurrent;
};

// The cases share one provider. The failed show leaves its interstitial current, and the load of
// the following case replaces it.
TEST_F(InterstitialTest, NoticesOfAShowBecomeTheInterstitialsEvents) {
    auto n = [](Kind kind) { return AdMediationNotice{kind, {}, {}}; };
    const std::vector<ShowCase> cases{
        {"a full show",
         {n(Kind::InterstitialAdOpened), n(Kind::InterstitialAdShowSucceeded), n(Kind::InterstitialAdClicked),
          n(Kind::InterstitialAdClosed)},
         {"opening", "show success", "leaving", "closed"}, false},
        {"a failed show", {AdMediationNotice{Kind::InterstitialAdShowFailed, {520, "Show Fail - internal"}, {}}},
         {"failed to show: Show Fail - internal"}, true},
        {"closed early", {n(Kind::InterstitialAdOpened), n(Kind::InterstitialAdClosed)}, {"opening", "closed"}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        log.lines.clear();
        auto result = provider->LoadInterstitial(std::make_shared<InterstitialLoadRequest>("p"));
        Send(Kind::InterstitialAdReady);
        Settle();
        ASSERT_TRUE(result->IsLoaded());
        Watch(result->Interstitial);
        // The notices go out together and one Settle applies them all, so the expected lines also
        // prove that their order is kept.
        for (const auto& notice : c.notices) sdk->Deliver(notice);
        Settle();
        EXPECT_EQ(log.lines, c.heard);
        EXPECT_FALSE(log.offMainThread);
        EXPECT_EQ(SharedProvider()->currentInterstitial == result->Interstitial, c.stillCurrent);
    }
}

// Being loaded is not enough: Show asks for readiness again at that moment. The refusal is heard
// within the call, without a frame in between, and no show request reaches the SDK.
TEST_F(InterstitialTest, ShowingBeforeReadyFailsWithoutAskingTheSdk) {
    auto result = provider->LoadInterstitial(std::make_shared<InterstitialLoadRequest>("p"));
    Send(Kind::InterstitialAdReady);
    Settle();
    Watch(result->Interstitial);
    sdk->SetInterstitialReady(false);
    EXPECT_FALSE(result->Interstitial->IsReady());
    result->Interstitial->Show();
    EXPECT_EQ(log.lines, std::vector<std::string>{"failed to show: Attempted to show interstitials before it is ready."});
    EXPECT_TRUE(sdk->ArgumentsOf("ShowInterstitial").empty());

    // The refused show did not use the interstitial up, so the same object can be shown once it is
    // ready.
    sdk->SetInterstitialReady(true);
    result->Interstitial->Show();
    EXPECT_EQ(sdk->ArgumentsOf("ShowInterstitial").size(), 1u);
}

// Each notice kind for interstitials is sent once with nothing loaded: five in the loop and two
// with errors. The count of eight at the end shows that they did arrive and were ignored, not
// lost.
TEST_F(InterstitialTest, NoticesWithoutACurrentInterstitialAreIgnored) {
    for (Kind kind : {Kind::InterstitialAdReady, Kind::InterstitialAdOpened, Kind::InterstitialAdClicked,
                      Kind::InterstitialAdShowSucceeded, Kind::InterstitialAdClosed})
        Send(kind);
    Send(Kind::InterstitialAdShowFailed, {1, "x"});
    Send(Kind::InterstitialAdLoadFailed, {2, "y"});
    Settle();
    EXPECT_EQ(SharedProvider()->currentInterstitial, nullptr);
    EXPECT_EQ(sdk->DeliveredNotices(), 8); // the start-up availability notice and these seven
}

} // namespace
} // namespace AdsTest
