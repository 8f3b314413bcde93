/*
 * Gives the advert tests a fresh SDK, root and configuration for each test, and turns the adverts'
 * events into lines of text that can be compared. A test makes a provider, attaches the log with
 * Watch or WatchLoad, sends notices or runs frames, and then reads the log. A notice passes from
 * Send to the SDK's thread, from there to the root's queue, and reaches the subscribers during a
 * frame. The current SDK and the shared provider are static, so TearDown clears them for the next
 * test.
 */
#pragma once
// A headless engine with the framework root and a fresh headless mediation SDK, for the advert
// layer's tests. Notices come from the SDK's own thread; Settle waits for them and runs a frame,
// in which the root's queue hands them to the main thread.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "ads/IronSourceAdProvider.h"
#include "ads/IronSourceSharedAdProvider.h"
#include "framework/core/Config.h"
#include "framework/core/OstrelManager.h"
#include "platform/engine/GameObject.h"
#include "platform/storage/AppData.h"
#include "platform/sdk/HeadlessAdMediation.h"
#include "support/EngineFixture.h"
#include "support/TempFolder.h"

namespace AdsTest {

using Ostrel::Ads::AdProvider;
using Ostrel::Ads::Interstitial;
using Ostrel::Ads::InterstitialLoadRequest;
using Ostrel::Ads::RewardedVideo;
using Ostrel::Ads::RewardedVideoLoadRequest;
using Platform::Sdk::AdMediationError;
using Platform::Sdk::AdMediationNotice;
using Platform::Sdk::AdMediationPlacement;
using Platform::Sdk::HeadlessAdMediation;
using Kind = Platform::Sdk::AdMediationNoticeKind;
using Shared = AdProvider::IronSourceSharedAdProvider;

// What the subscribers heard, in order, and whether any of it arrived off the main thread.
struct EventLog {
    // Taken when the fixture is constructed, which happens on the thread that runs the tests.
    std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> lines;
    bool offMainThread = false;

    void Add(std::string line) {
        // The flag is never reset, not even when a test clears the lines, so one check at the end
        // covers everything heard before it.
        if (std::this_thread::get_id() != mainThread) offMainThread = true;
        lines.push_back(std::move(line));
    }
};

// The cast to a whole number keeps decimals out of the text: 500 gives "Credits 500", where a
// floating value would print as 500.000000.
inline std::string RewardText(const RewardedVideo::Reward& reward) {
    return reward.Type + " " + std::to_string(static_cast<long long>(reward.Amount));
}

class AdsFixture : public TestSupport::EngineFixture {
protected:
    // The order counts: the data path is set before the SDK that writes there is built, and the
    // SDK is current before any provider can ask for it.
    void SetUp() override {
        Platform::AppData::SetPath(dataFolder.Path()); // the SDK's outbox goes there
        engine.RegisterScene(0, "Boot", [] {});
        engine.LoadScene(0);
        Frames(1);
        // The script is still at its defaults here. A test that changes it later has to pass it on
        // with SetScript.
        sdk = std::make_shared<HeadlessAdMediation>(script);
        Platform::Sdk::AdMediation::SetCurrent(sdk);
        root = Platform::GameObject::Create("OstrelManager")->AddComponent<Ostrel::Core::OstrelManager>();
        // Two different keys let a test tell which platform's key was used.
        config.Android.IronSourceID = "android-key";
        config.Amazon.IronSourceID = "amazon-key";
    }

    // The shared provider is let go while the SDK is still running and current, then the SDK is
    // stopped and removed. A provider held as a member of a derived fixture is destroyed only
    // after this has run.
    void TearDown() override {
        Shared::ForgetSharedInstanceForTests();
        sdk->Shutdown();
        Platform::Sdk::AdMediation::SetCurrent(nullptr);
        Platform::AppData::SetPath({});
    }

    // Without options the app key comes from config, so a test must change config before calling
    // this.
    std::unique_ptr<AdProvider> MakeProvider() { return AdProvider::Create(config, "ironsource", nullptr); }
    // Null until a provider has been created successfully.
    std::shared_ptr<Shared> SharedProvider() { return Shared::sharedInstance(); }

    // Every notice sent so far is delivered, then one frame applies them on the main thread.
    void Settle() {
        // A failed ASSERT leaves only Settle, not the test that called it.
        ASSERT_TRUE(sdk->WaitIdle());
        Frames(1);
    }

    // Returns without waiting for the effect; subscribers hear of the notice once Settle or a
    // frame has run.
    void Send(Kind kind, AdMediationError error = {}, AdMediationPlacement placement = {}) {
        sdk->Deliver(AdMediationNotice{kind, std::move(error), std::move(placement)});
    }

    // The handlers hold a pointer to the fixture and add to one shared log, so watching the same
    // video twice would write each of its lines twice.
    void Watch(const std::shared_ptr<RewardedVideo>& video) {
        video->OnAdOpening.Add([this](std::shared_ptr<RewardedVideo>) { log.Add("opening"); });
        video->OnAdClosed.Add([this](std::shared_ptr<RewardedVideo>) { log.Add("closed"); });
        video->OnAdRewarded.Add(
            [this](std::shared_ptr<RewardedVideo>, RewardedVideo::Reward r) { log.Add("rewarded " + RewardText(r)); });
        video->OnAdClicked.Add(
            [this](std::shared_ptr<RewardedVideo>, RewardedVideo::Reward r) { log.Add("clicked " + RewardText(r)); });
        video->OnAdLeavingApplication.Add([this](std::shared_ptr<RewardedVideo>) { log.Add("leaving"); });
        video->OnAdFailedToShow.Add(
            [this](std::shared_ptr<RewardedVideo>, std::string error) { log.Add("failed to show: " + error); });
    }

    void Watch(const std::shared_ptr<Interstitial>& interstitial) {
        interstitial->OnAdOpening.Add([this](std::shared_ptr<Interstitial>) { log.Add("opening"); });
        interstitial->OnAdClosed.Add([this](std::shared_ptr<Interstitial>) { log.Add("closed"); });
        interstitial->OnAdLeavingApplication.Add([this](std::shared_ptr<Interstitial>) { log.Add("leaving"); });
        interstitial->OnAdFailedToShow.Add(
            [this](std::shared_ptr<Interstitial>, std::string error) { log.Add("failed to show: " + error); });
        // Show success exists only on the IronSource class. For another kind of interstitial the
        // cast gives null and the handler is left out.
        if (auto own = std::dynamic_pointer_cast<AdProvider::IronSourceInterstitial>(interstitial))
            own->OnAdShowSuccess.Add([this](std::shared_ptr<Interstitial>) { log.Add("show success"); });
    }

    // Has to come before the load, because a rewarded video load can answer its request before it
    // returns.
    void WatchLoad(const std::shared_ptr<RewardedVideoLoadRequest>& request) {
        request->OnLoaded.Add([this](std::shared_ptr<RewardedVideo>) { log.Add("loaded"); });
        request->OnFailedToLoad.Add([this](std::string error) { log.Add("failed to load: " + error); });
    }

    // The name tells several requests apart and brings its own leading space: " second" gives
    // "loaded second".
    void WatchLoad(const std::shared_ptr<InterstitialLoadRequest>& request, std::string name = "") {
        request->OnLoaded.Add([this, name](std::shared_ptr<Interstitial>) { log.Add("loaded" + name); });
        request->OnFailedToLoad.Add([this, name](std::string error) { log.Add("failed to load" + name + ": " + error); });
    }

    // Declared first and therefore destroyed last, so the folder is still there when the SDK is
    // released.
    TestSupport::TempFolder dataFolder;
    Platform::Sdk::AdMediationScript script;
    std::shared_ptr<HeadlessAdMediation> sdk;
    Ostrel::Core::OstrelManager* root = nullptr;
    Ostrel::Core::Config config;
    EventLog log;
};

} // namespace AdsTest
