/*
 * Exercises the headless ad mediation SDK: its notices, timed availability, call record, lifetime
 * and settings parser. A script fixes how loads and shows turn out, the test drives time through
 * AdvanceTime, and notices reach the handlers on the SDK's own thread while a receiver is
 * attached. Because of that thread, tests call WaitIdle before they look at what was heard. The
 * fixture's recorder turns notices into text lines, so that order and content are compared in one
 * step.
 */
#include "platform/sdk/HeadlessAdMediation.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/storage/AppData.h"
#include "support/TempFolder.h"

namespace Platform::Sdk {
namespace {

using Kind = AdMediationNoticeKind;

// Notices as the handlers saw them, with the thread they came on.
struct Heard {
    // Handlers append on the SDK's notice thread while the test reads the names on its own.
    std::mutex lock;
    std::vector<std::string> names;
    std::vector<std::thread::id> threads;

    // The returned handler keeps a pointer to this object, so the object has to outlive the
    // subscriptions that hold the handler.
    AdMediation::NoticeHandler For(std::string name) {
        return [this, name](const AdMediationNotice& notice) {
            std::lock_guard guard(lock);
            std::string line = name;
            // Placement and error are added only when filled in, so a plain notice is just its
            // name, while a reward reads "RewardedVideoAdRewarded Lobby Credits 100" and a failure
            // carries its code and description.
            if (!notice.placement.placementName.empty())
                line += " " + notice.placement.placementName + " " + notice.placement.rewardName + " " +
                        std::to_string(notice.placement.rewardAmount);
            if (!notice.error.description.empty())
                line += " " + std::to_string(notice.error.code) + " " + notice.error.description;
            names.push_back(line);
            threads.push_back(std::this_thread::get_id());
        };
    }
    // Returns a copy taken under the lock, so the caller can compare it while later notices are
    // still being added.
    std::vector<std::string> Names() {
        std::lock_guard guard(lock);
        return names;
    }
};

class HeadlessAdMediationTest : public ::testing::Test {
protected:
    // The SDK writes its outbox file below the app data path, so the path points at a temporary
    // folder before a test creates an SDK.
    void SetUp() override { AppData::SetPath(folder.Path()); }
    void TearDown() override { AppData::SetPath({}); }

    // Subscribes the recorder to the notice kinds from value 0 up to RewardedVideoAdClicked. This
    // relies on the enum running without gaps and on that kind being the last; a kind added after
    // it would go unheard.
    void Listen(HeadlessAdMediation& sdk) {
        for (int k = 0; k <= static_cast<int>(Kind::RewardedVideoAdClicked); ++k) {
            auto kind = static_cast<Kind>(k);
            subscriptions.push_back(sdk.Subscribe(kind, heard.For(std::string(ToString(kind)))));
        }
    }

    // Members are destroyed in reverse order: the subscriptions end first, then the recorder their
    // handlers point to, and the folder last.
    TestSupport::TempFolder folder;
    Heard heard;
    std::vector<AdMediationSubscription> subscriptions;
};

TEST_F(HeadlessAdMediationTest, NoticesComeOnTheSdksOwnThreadInTheOrderSent) {
    AdMediationScript script;
    script.videoClick = true;
    script.rewardName = "Credits";
    script.rewardAmount = 100;
    HeadlessAdMediation sdk(script);
    Listen(sdk);
    sdk.AttachReceiver();
    sdk.Init("key");
    // Timed notices wait for a first frame, so without this call the video would not become
    // available.
    sdk.AdvanceTime(0);
    ASSERT_TRUE(sdk.WaitIdle());
    // WaitIdle comes first because the availability notice is handled on the other thread.
    ASSERT_TRUE(sdk.IsRewardedVideoAvailable());
    sdk.ShowRewardedVideo("Lobby");
    ASSERT_TRUE(sdk.WaitIdle());
    // A finished show uses up the video, hence Unavailable after Closed. The script keeps its
    // default availability delay, and the next video is announced without a further AdvanceTime
    // call.
    EXPECT_EQ(heard.Names(), (std::vector<std::string>{
                                 "RewardedVideoAdAvailable",
                                 "RewardedVideoAdOpened",
                                 "RewardedVideoAdClicked Lobby Credits 100",
                                 "RewardedVideoAdRewarded Lobby Credits 100",
                                 "RewardedVideoAdClosed",
                                 "RewardedVideoAdUnavailable",
                                 "RewardedVideoAdAvailable",
                             }));
    // No handler may have run on the test's thread, although that is where ShowRewardedVideo was
    // called.
    for (auto id : heard.threads) EXPECT_NE(id, std::this_thread::get_id());
}

// One scripted outcome for a rewarded video or an interstitial, with the exact notices the show
// has to send, in order.
struct ShowCase {
    const char* name;
    AdShowOutcome outcome;
    bool video;
    std::vector<std::string> notices;
};

TEST_F(HeadlessAdMediationTest, EachShowOutcomeSendsItsNotices) {
    const std::vector<ShowCase> cases{
        {"video succeeds", AdShowOutcome::Succeed, true,
         {"RewardedVideoAdOpened", "RewardedVideoAdRewarded p Virtual Item 1", "RewardedVideoAdClosed",
          "RewardedVideoAdUnavailable"}},
        {"video rewards after close", AdShowOutcome::RewardAfterClose, true,
         {"RewardedVideoAdOpened", "RewardedVideoAdClosed", "RewardedVideoAdRewarded p Virtual Item 1",
          "RewardedVideoAdUnavailable"}},
        {"video closed early", AdShowOutcome::CloseEarly, true,
         {"RewardedVideoAdOpened", "RewardedVideoAdClosed", "RewardedVideoAdUnavailable"}},
        {"video fails", AdShowOutcome::Fail, true, {"RewardedVideoAdShowFailed 520 Show Fail - internal error"}},
        {"interstitial succeeds", AdShowOutcome::Succeed, false,
         {"InterstitialAdOpened", "InterstitialAdShowSucceeded", "InterstitialAdClosed"}},
        {"interstitial closed early", AdShowOutcome::CloseEarly, false,
         {"InterstitialAdOpened", "InterstitialAdClosed"}},
        {"interstitial fails", AdShowOutcome::Fail, false, {"InterstitialAdShowFailed 520 Show Fail - internal error"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AdMediationScript script;
        // Without a scripted delay no video turns up by itself, so the lists for a video end at
        // Unavailable and no new Available follows.
        script.videoAvailableAfterSeconds.reset();
        // Both formats get the outcome; the case's video flag decides which one is shown.
        script.videoShow = script.interstitialShow = c.outcome;
        HeadlessAdMediation sdk(script);
        // The recorder and the handles belong to the fixture and carry over between cases, so what
        // the previous case's SDK left in them is cleared before listening to the new one.
        heard.names.clear();
        subscriptions.clear();
        Listen(sdk);
        sdk.AttachReceiver();
        sdk.AdvanceTime(0);
        if (c.video) {
            // Making a video available by hand sends its own notice. It is waited for and cleared,
            // so that only the notices of the show are compared.
            sdk.SetRewardedVideoAvailable(true);
            ASSERT_TRUE(sdk.WaitIdle());
            heard.names.clear();
            sdk.ShowRewardedVideo("p");
        } else {
            // Nothing is cleared on this path: the expected lists hold no InterstitialAdReady, so
            // setting the flag by hand must not announce it.
            sdk.SetInterstitialReady(true);
            sdk.ShowInterstitial();
        }
        ASSERT_TRUE(sdk.WaitIdle());
        EXPECT_EQ(heard.Names(), c.notices);
    }
}

TEST_F(HeadlessAdMediationTest, ShowsOfNothingFailAndLoadsFollowTheScript) {
    AdMediationScript script;
    script.videoAvailableAfterSeconds.reset();
    script.interstitialLoads = false;
    script.interstitialLoadError = {1158, "No fill"};
    HeadlessAdMediation sdk(script);
    Listen(sdk);
    sdk.AttachReceiver();
    sdk.AdvanceTime(0);
    // Nothing has been made available, so both shows have to fail with code 509 instead of staying
    // silent. The load after them fails with the scripted error and must leave no interstitial
    // ready.
    sdk.ShowRewardedVideo("p");
    sdk.ShowInterstitial();
    sdk.LoadInterstitial();
    ASSERT_TRUE(sdk.WaitIdle());
    EXPECT_EQ(heard.Names(), (std::vector<std::string>{"RewardedVideoAdShowFailed 509 Show Fail - No ads to show",
                                                       "InterstitialAdShowFailed 509 Show Fail - No ads to show",
                                                       "InterstitialAdLoadFailed 1158 No fill"}));
    EXPECT_FALSE(sdk.IsInterstitialReady());
}

TEST_F(HeadlessAdMediationTest, DelaysRunOnTheEnginesTimeFromTheFirstFrame) {
    AdMediationScript script;
    script.videoAvailableAfterSeconds = 2;
    script.interstitialLoadSeconds = 1;
    HeadlessAdMediation sdk(script);
    Listen(sdk);
    // Both delays are requested before any frame has run, so at this point they have no start time
    // yet.
    sdk.Init("key");
    sdk.LoadInterstitial();
    sdk.AttachReceiver();
    sdk.AdvanceTime(50); // the first frame anchors both delays
    // With the start at 50, the interstitial is due at 50 + 1 = 51 and the video at 50 + 2 = 52.
    // At 50.9 both are still pending.
    sdk.AdvanceTime(50.9);
    ASSERT_TRUE(sdk.WaitIdle());
    EXPECT_TRUE(heard.Names().empty());
    EXPECT_EQ(sdk.PendingTimedNotices(), 2u);
    // Exactly 51 is enough for the interstitial, so a delay ends when its time is reached, not
    // when it is passed.
    sdk.AdvanceTime(51);
    ASSERT_TRUE(sdk.WaitIdle());
    EXPECT_TRUE(sdk.IsInterstitialReady());
    EXPECT_FALSE(sdk.IsRewardedVideoAvailable());
    // A jump far beyond 52 still delivers the video notice, and delivers it once.
    sdk.AdvanceTime(60);
    ASSERT_TRUE(sdk.WaitIdle());
    EXPECT_EQ(heard.Names(), (std::vector<std::string>{"InterstitialAdReady", "RewardedVideoAdAvailable"}));
    EXPECT_TRUE(sdk.IsRewardedVideoAvailable());
}

TEST_F(HeadlessAdMediationTest, WithoutAReceiverNoticesAreDropped) {
    HeadlessAdMediation sdk;
    Listen(sdk);
    sdk.Deliver(AdMediationNotice{Kind::InterstitialAdReady, {}, {}});
    // Waiting before each change of receiver makes sure the notice was handled in the state meant
    // for it, either attached or not.
    ASSERT_TRUE(sdk.WaitIdle());
    EXPECT_EQ(sdk.DroppedNotices(), 1);
    // Attaching does not bring back the notice dropped earlier: of three notices, the first and
    // third are dropped and only the middle one is heard.
    sdk.AttachReceiver();
    sdk.Deliver(AdMediationNotice{Kind::InterstitialAdReady, {}, {}});
    ASSERT_TRUE(sdk.WaitIdle());
    sdk.DetachReceiver();
    sdk.Deliver(AdMediationNotice{Kind::InterstitialAdReady, {}, {}});
    ASSERT_TRUE(sdk.WaitIdle());
    EXPECT_EQ(heard.Names(), std::vector<std::string>{"InterstitialAdReady"});
    EXPECT_EQ(sdk.DroppedNotices(), 2);
    EXPECT_EQ(sdk.DeliveredNotices(), 1);
}

TEST_F(HeadlessAdMediationTest, EveryCallIsRecordedAndASubscriptionEndsWithItsHandle) {
    HeadlessAdMediation sdk;
    {
        // The handle lives only in this block; its end has to remove the handler and leave an
        // Unsubscribe entry in the call record.
        auto subscription = sdk.OnRewardedVideoAdRewarded([](AdMediationPlacement) {});
        EXPECT_EQ(sdk.HandlerCount(Kind::RewardedVideoAdRewarded), 1);
    }
    EXPECT_EQ(sdk.HandlerCount(Kind::RewardedVideoAdRewarded), 0);
    sdk.Init("app-key");
    sdk.OnApplicationPause(true);
    sdk.ShouldTrackNetworkState(true);
    sdk.GetAdvertiserId();
    sdk.IsRewardedVideoAvailable();
    sdk.ShowRewardedVideo("Store");
    sdk.IsInterstitialReady();
    // Queries such as IsInterstitialReady are recorded like commands, a call without arguments has
    // an empty string, and booleans are written as words. HandlerCount leaves no entry.
    std::vector<AdMediationCall> expected{
        {"Subscribe", "RewardedVideoAdRewarded"}, {"Unsubscribe", "RewardedVideoAdRewarded"},
        {"Init", "app-key"}, {"OnApplicationPause", "true"}, {"ShouldTrackNetworkState", "true"},
        {"GetAdvertiserId", ""}, {"IsRewardedVideoAvailable", ""}, {"ShowRewardedVideo", "Store"},
        {"IsInterstitialReady", ""}};
    EXPECT_EQ(sdk.Calls(), expected);
    // The outbox file holds every call with its arguments, the app key among them.
    auto outbox = TestSupport::ReadBytes(folder.Path() / "ad-mediation-outbox.jsonl");
    EXPECT_NE(outbox.find(R"({"call":"Init","args":["app-key"]})"), std::string::npos) << outbox;
    EXPECT_NE(outbox.find(R"({"call":"ShowRewardedVideo","args":["Store"]})"), std::string::npos);
}

// The advert provider that owns the SDK can be released from a notice handler, on the SDK's own
// thread: the thread then outlives the SDK object and must not touch what went with it.
TEST_F(HeadlessAdMediationTest, AHandlerMayDropTheLastReferenceToTheSdk) {
    auto sdk = std::make_shared<HeadlessAdMediation>(AdMediationScript{});
    std::mutex lock;
    // The handler empties this pointer on the notice thread, so the swap there is made under the
    // lock.
    std::shared_ptr<HeadlessAdMediation> owner = sdk;
    std::atomic<bool> released{false};
    auto subscription = sdk->Subscribe(Kind::InterstitialAdReady, [&](const AdMediationNotice&) {
        std::shared_ptr<HeadlessAdMediation> last;
        {
            std::lock_guard guard(lock);
            // The reference is moved out under the lock and released after it, so the SDK's
            // destructor does not run while the lock is held.
            last.swap(owner);
        }
        last.reset(); // the SDK is destroyed here, on its notice thread
        released = true;
    });
    sdk->AttachReceiver();
    HeadlessAdMediation* held = sdk.get(); // alive while the handler's owner holds it
    // From here the handler's owner holds the only reference, so the handler's release is the one
    // that destroys the SDK.
    sdk.reset();
    held->Deliver(AdMediationNotice{Kind::InterstitialAdReady, {}, {}});
    // Polls a flag rather than WaitIdle, because the SDK may be gone at any moment. 2000 rounds of
    // 5 ms bound the wait at about ten seconds.
    for (int spins = 0; !released && spins < 2000; ++spins) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    ASSERT_TRUE(released.load());
    // Time for the notice thread to run to its end; ASan and TSan report what it touches.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    // The handle outlives its SDK here, so ending a subscription has to work when there is nothing
    // left to unsubscribe from.
    subscription = {};
}

TEST_F(HeadlessAdMediationTest, AfterShutdownNoHandlerRuns) {
    HeadlessAdMediation sdk;
    Listen(sdk);
    sdk.AttachReceiver();
    sdk.Shutdown();
    // The receiver is still attached, so it is the shutdown alone that keeps this notice from the
    // handlers. WaitIdle must still report idle rather than run into its time limit.
    sdk.Deliver(AdMediationNotice{Kind::InterstitialAdReady, {}, {}});
    EXPECT_TRUE(sdk.WaitIdle(1));
    EXPECT_TRUE(heard.Names().empty());
}

// A settings text and its expected result: no error means that it has to parse.
struct ScriptCase {
    const char* name;
    const char* json;
    std::optional<std::string> error; // a fragment of the reason
};

TEST(AdMediationScriptTest, SettingsFilesAreReadOrRefusedWithAReason) {
    // The large numbers guard against silent narrowing to 32 bits. 18446744073709551615 is 2^64 -
    // 1 and would turn into -1, and 18446744071562067969 is 2^64 - 2147483647 and would turn into
    // -2147483647. The limits themselves, -2147483648 and 2147483647, have to be accepted.
    const std::vector<ScriptCase> cases{
        {"empty object", "{}", std::nullopt},
        {"full", R"({"advertisingId":"ad-1","rewardedVideo":{"availableAfterSeconds":2.5,"show":"reward-after-close",
            "click":true,"reward":{"name":"Credits","amount":100},"showError":{"code":7,"description":"x"}},
            "interstitial":{"load":"fail","loadSeconds":1,"loadError":{"code":509,"description":"No fill"},
            "show":"close-early","click":true}})", std::nullopt},
        {"never available", R"({"rewardedVideo":{"availableAfterSeconds":null}})", std::nullopt},
        {"not an object", "[1,2]", "not a JSON object"},
        {"not JSON", "{", "not a JSON object"},
        {"wrong kind", R"({"rewardedVideo":{"click":"yes"}})", "rewardedVideo.click"},
        {"unknown outcome", R"({"interstitial":{"show":"explode"}})", "interstitial.show"},
        {"unknown load", R"({"interstitial":{"load":"maybe"}})", "interstitial.load"},
        {"negative delay", R"({"rewardedVideo":{"availableAfterSeconds":-1}})", "availableAfterSeconds"},
        {"amount too large", R"({"rewardedVideo":{"reward":{"amount":99999999999}}})", "rewardedVideo.reward.amount"},
        {"amount that wraps to -1", R"({"rewardedVideo":{"reward":{"amount":18446744073709551615}}})",
         "rewardedVideo.reward.amount"},
        {"amount beyond 64 bits", R"({"rewardedVideo":{"reward":{"amount":18446744073709551616}}})",
         "rewardedVideo.reward.amount"},
        {"code just past the range", R"({"interstitial":{"loadError":{"code":2147483648}}})", "loadError.code"},
        {"code that would wrap to -2147483647", R"({"interstitial":{"showError":{"code":18446744071562067969}}})",
         "showError.code"},
        {"smallest code", R"({"interstitial":{"showError":{"code":-2147483648}}})", std::nullopt},
        {"largest amount", R"({"rewardedVideo":{"reward":{"amount":2147483647}}})", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        auto script = AdMediationScript::FromJsonText(c.json, error);
        // Success and an expected error exclude each other, so a text that is wrongly accepted
        // fails here, as does one that is wrongly refused.
        EXPECT_EQ(script.has_value(), !c.error.has_value()) << error;
        if (c.error) EXPECT_NE(error.find(*c.error), std::string::npos) << error;
    }

    std::string error;
    // Rows 1 and 2 are picked by index, "full" here and "never available" further down, so new
    // rows belong after them.
    auto full = AdMediationScript::FromJsonText(cases[1].json, error);
    ASSERT_TRUE(full);
    EXPECT_EQ(full->advertisingId, "ad-1");
    EXPECT_EQ(full->videoAvailableAfterSeconds, 2.5);
    EXPECT_EQ(full->videoShow, AdShowOutcome::RewardAfterClose);
    EXPECT_TRUE(full->videoClick);
    EXPECT_EQ(full->rewardName, "Credits");
    EXPECT_EQ(full->rewardAmount, 100);
    EXPECT_EQ(full->videoShowError, (AdMediationError{7, "x"}));
    EXPECT_FALSE(full->interstitialLoads);
    EXPECT_EQ(full->interstitialLoadError, (AdMediationError{509, "No fill"}));
    EXPECT_EQ(full->interstitialShow, AdShowOutcome::CloseEarly);
    // A null delay clears the optional value, which means that no video ever becomes available by
    // itself.
    EXPECT_FALSE(AdMediationScript::FromJsonText(cases[2].json, error)->videoAvailableAfterSeconds);

    TestSupport::TempFolder folder;
    EXPECT_FALSE(AdMediationScript::LoadFile(folder.Path() / "missing.json", error));
    EXPECT_NE(error.find("cannot read"), std::string::npos);
}

} // namespace
} // namespace Platform::Sdk
