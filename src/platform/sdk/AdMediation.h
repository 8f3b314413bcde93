#pragma once
// The advertising mediation SDK (ironSource) as the advert layer uses it: start-up with an app
// key, pause forwarding, network-state tracking, the advertising id, interstitial load,
// readiness and show, rewarded-video availability and show at a placement, and fourteen notices.
//
// Threads: the operations may be called from any thread. Notices arrive on the SDK's own thread,
// one after another in the order the SDK sent them; they reach handlers only while a notice
// receiver (AdMediationReceiver, a scene object) is attached. Subscribing and unsubscribing are
// safe from any thread; a handler may still run once while its subscription is being dropped.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace Platform::Sdk {

struct AdMediationError {
    int code = 0;
    std::string description;
    bool operator==(const AdMediationError&) const = default;
};

struct AdMediationPlacement {
    std::string placementName;
    std::string rewardName;
    int rewardAmount = 0;
    bool operator==(const AdMediationPlacement&) const = default;
};

// In the order the advert layer registers its handlers.
enum class AdMediationNoticeKind {
    InterstitialAdReady,
    InterstitialAdLoadFailed,
    InterstitialAdOpened,
    InterstitialAdClicked,
    InterstitialAdShowSucceeded,
    InterstitialAdShowFailed,
    InterstitialAdClosed,
    RewardedVideoAdOpened,
    RewardedVideoAdClosed,
    RewardedVideoAdAvailable,
    RewardedVideoAdUnavailable,
    RewardedVideoAdShowFailed,
    RewardedVideoAdRewarded,
    RewardedVideoAdClicked,
};

std::string_view ToString(AdMediationNoticeKind kind);

struct AdMediationNotice {
    AdMediationNoticeKind kind = AdMediationNoticeKind::InterstitialAdReady;
    AdMediationError error;         // load failed, show failed
    AdMediationPlacement placement; // rewarded, clicked
};

// Unsubscribes when destroyed. Move-only.
class AdMediationSubscription {
public:
    AdMediationSubscription() = default;
    explicit AdMediationSubscription(std::function<void()> unsubscribe) : unsubscribe_(std::move(unsubscribe)) {}
    AdMediationSubscription(AdMediationSubscription&& other) noexcept : unsubscribe_(std::move(other.unsubscribe_)) {
        other.unsubscribe_ = nullptr;
    }
    AdMediationSubscription& operator=(AdMediationSubscription&& other) noexcept;
    AdMediationSubscription(const AdMediationSubscription&) = delete;
    AdMediationSubscription& operator=(const AdMediationSubscription&) = delete;
    ~AdMediationSubscription() { Reset(); }
    void Reset();

private:
    std::function<void()> unsubscribe_;
};

class AdMediation {
public:
    using NoticeHandler = std::function<void(const AdMediationNotice&)>;

    // The SDK of this process; a headless stand-in is made on first use when none was set.
    static std::shared_ptr<AdMediation> Current();
    static void SetCurrent(std::shared_ptr<AdMediation> sdk);

    virtual ~AdMediation() = default;

    virtual void Init(const std::string& appKey) = 0;
    virtual void OnApplicationPause(bool isPaused) = 0;
    virtual void ShouldTrackNetworkState(bool track) = 0;
    virtual std::string GetAdvertiserId() = 0;
    virtual void LoadInterstitial() = 0;
    virtual bool IsInterstitialReady() = 0;
    virtual void ShowInterstitial() = 0;
    virtual bool IsRewardedVideoAvailable() = 0;
    virtual void ShowRewardedVideo(const std::string& placementName) = 0;

    // The notice receiver scene object attaches and detaches itself; engineSeconds is the
    // engine's real time, on which the SDK's delays run.
    virtual void AttachReceiver() = 0;
    virtual void DetachReceiver() = 0;
    virtual void AdvanceTime(double engineSeconds) = 0;

    [[nodiscard]] virtual AdMediationSubscription Subscribe(AdMediationNoticeKind kind, NoticeHandler handler) = 0;

    // Stops the SDK's own threads at the end of the process; after it no handler runs.
    virtual void Shutdown() = 0;

    // Typed registration, one per notice.
    [[nodiscard]] AdMediationSubscription OnInterstitialAdReady(std::function<void()> handler);
    [[nodiscard]] AdMediationSubscription OnInterstitialAdLoadFailed(std::function<void(AdMediationError)> handler);
    [[nodiscard]] AdMediationSubscription OnInterstitialAdOpened(std::function<void()> handler);
    [[nodiscard]] AdMediationSubscription OnInterstitialAdClicked(std::function<void()> handler);
    [[nodiscard]] AdMediationSubscription OnInterstitialAdShowSucceeded(std::function<void()> handler);
    [[nodiscard]] AdMediationSubscription OnInterstitialAdShowFailed(std::function<void(AdMediationError)> handler);
    [[nodiscard]] AdMediationSubscription OnInterstitialAdClosed(std::function<void()> handler);
    [[nodiscard]] AdMediationSubscription OnRewardedVideoAdOpened(std::function<void()> handler);
    [[nodiscard]] AdMediationSubscription OnRewardedVideoAdClosed(std::function<void()> handler);
    [[nodiscard]] AdMediationSubscription OnRewardedVideoAdAvailable(std::function<void()> handler);
    [[nodiscard]] AdMediationSubscription OnRewardedVideoAdUnavailable(std::function<void()> handler);
    [[nodiscard]] AdMediationSubscription OnRewardedVideoAdShowFailed(std::function<void(AdMediationError)> handler);
    [[nodiscard]] AdMediationSubscription OnRewardedVideoAdRewarded(std::function<void(AdMediationPlacement)> handler);
    [[nodiscard]] AdMediationSubscription OnRewardedVideoAdClicked(std::function<void(AdMediationPlacement)> handler);
};

} // namespace Platform::Sdk
