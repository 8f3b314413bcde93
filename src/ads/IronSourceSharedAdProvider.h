#pragma once
// The process-wide half of the ironSource provider: it starts the mediation SDK once, forwards
// pause notices to it, and turns the SDK's notices into the events of the current advert objects.
//
// Threads: the notice handlers may be called on any thread (the SDK calls them on its own). Each
// hands its notice to the main thread first, through the framework root's queue, so notices are
// applied on the main thread in the order they arrived; every field below is read and changed
// on the main thread only. Loads, SetCurrentRewardVideo and the fields are main thread only.
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "ads/AdProvider.h"
#include "ads/IronSourceAdProvider.h"
#include "ads/IronSourceInterstitial.h"
#include "ads/IronSourceRewardedVideo.h"
#include "platform/sdk/AdMediation.h"

namespace Ostrel::Ads {

class AdProvider::IronSourceSharedAdProvider : public std::enable_shared_from_this<IronSourceSharedAdProvider> {
public:
    // The one instance, built with the arguments on the first successful call only. An empty app
    // key throws ArgumentException "Must specify appId for IronSource." before anything is set up;
    // options of another kind throw InvalidCastException.
    static std::shared_ptr<IronSourceSharedAdProvider> InitOrGetSharedInstance(const Core::Config& config,
                                                                               InitOptionsPtr options);
    // The instance, or null before the first successful creation.
    static std::shared_ptr<IronSourceSharedAdProvider> sharedInstance();
    // Drops the instance with its SDK registrations, so a test starts from a fresh process.
    static void ForgetSharedInstanceForTests();

    ~IronSourceSharedAdProvider();

    InterstitialLoadResultPtr LoadInterstitial(InterstitialLoadRequestPtr request);
    RewardedVideoLoadResultPtr LoadRewardedVideo(RewardedVideoLoadRequestPtr request);
    // None leaves the current video unchanged.
    void SetCurrentRewardVideo(RewardedVideoPtr queuedVideo);

    // The SDK this instance was started on.
    Platform::Sdk::AdMediation& Sdk() const { return *sdk_; }
    const IronSourceInitOptions& Options() const { return options_; }

    // Notice handlers, in the order they are registered with the SDK.
    void InterstitialOnAdReadyEvent();
    void InterstitialOnAdLoadFailed(Platform::Sdk::AdMediationError error);
    void InterstitialOnAdOpenedEvent();
    void InterstitialOnAdClickedEvent();
    void InterstitialOnAdShowSucceededEvent();
    void InterstitialOnAdShowFailedEvent(Platform::Sdk::AdMediationError error);
    void InterstitialOnAdClosedEvent();
    void RewardedVideoOnAdOpenedEvent();
    void RewardedVideoOnAdClosedEvent();
    void RewardedVideoOnAdAvailable();
    void RewardedVideoOnAdUnavailable();
    void RewardedVideoOnAdShowFailedEvent(Platform::Sdk::AdMediationError error);
    void RewardedVideoOnAdRewardedEvent(Platform::Sdk::AdMediationPlacement placement);
    void RewardedVideoOnAdClickedEvent(Platform::Sdk::AdMediationPlacement placement);

    // Main thread only.
    std::shared_ptr<IronSourceInterstitial> currentInterstitial;
    std::shared_ptr<IronSourceRewardedVideo> currentRewardedVideo;
    // Videos that closed before their reward notice came, oldest first.
    std::deque<std::shared_ptr<IronSourceRewardedVideo>> rewardQueue;

private:
    struct Token {};

public:
    IronSourceSharedAdProvider(Token, const Core::Config& config, IronSourceInitOptions options,
                               std::shared_ptr<Platform::Sdk::AdMediation> sdk);

private:
    void SetUp(const Core::Config& config);
    void RegisterNoticeHandlers();
    // Queues the notice's step for the main thread, always (also from the main thread), so
    // notices are applied in the order they arrived; it runs only while this instance is alive.
    void HandOver(std::function<void(IronSourceSharedAdProvider&)> step);

    void ApplyInterstitialReady();
    void ApplyInterstitialLoadFailed(const Platform::Sdk::AdMediationError& error);
    void ApplyInterstitialOpened();
    void ApplyInterstitialClicked();
    void ApplyInterstitialShowSucceeded();
    void ApplyInterstitialShowFailed(const Platform::Sdk::AdMediationError& error);
    void ApplyInterstitialClosed();
    void ApplyRewardedVideoOpened();
    void ApplyRewardedVideoClosed();
    void ApplyRewardedVideoShowFailed(const Platform::Sdk::AdMediationError& error);
    void ApplyRewardedVideoRewarded(const Platform::Sdk::AdMediationPlacement& placement);
    void ApplyRewardedVideoClicked(const Platform::Sdk::AdMediationPlacement& placement);

    IronSourceInitOptions options_;
    std::shared_ptr<Platform::Sdk::AdMediation> sdk_;
    std::vector<Platform::Sdk::AdMediationSubscription> noticeSubscriptions_;
    bool pauseSubscribed_ = false;
};

} // namespace Ostrel::Ads
