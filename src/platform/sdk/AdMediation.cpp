/*
 * Turns typed notice handlers into the one handler form Subscribe takes, and holds the SDK that
 * the process currently uses. A typed registration method wraps its handler in Plain, WithError or
 * WithPlacement, which hands over just the part of the notice that handler wants, and passes it on
 * to the virtual Subscribe with the matching kind. The subscription that comes back owns an
 * unsubscribe function and runs it at most once. Current and SetCurrent work on one slot guarded
 * by a mutex.
 */
#include "platform/sdk/AdMediation.h"

#include <array>
#include <mutex>
#include <utility>

#include "platform/sdk/HeadlessAdMediation.h"

namespace Platform::Sdk {
namespace {

using Kind = AdMediationNoticeKind;

// Indexed by the enum's value, so the order must follow AdMediationNoticeKind:
// InterstitialAdClosed is 6 and finds the seventh name.
constexpr std::array<std::string_view, 14> kKindNames{
    "InterstitialAdReady",      "InterstitialAdLoadFailed",   "InterstitialAdOpened",
    "InterstitialAdClicked",    "InterstitialAdShowSucceeded", "InterstitialAdShowFailed",
    "InterstitialAdClosed",     "RewardedVideoAdOpened",      "RewardedVideoAdClosed",
    "RewardedVideoAdAvailable", "RewardedVideoAdUnavailable", "RewardedVideoAdShowFailed",
    "RewardedVideoAdRewarded",  "RewardedVideoAdClicked",
};

struct CurrentSdk {
    std::mutex lock;
    std::shared_ptr<AdMediation> sdk;
};

// A local static is built on the first call, even with several threads racing, so code running
// during static initialisation can use it too.
CurrentSdk& TheCurrent() {
    static CurrentSdk current;
    return current;
}

// An empty handler stays empty. Wrapped, it would look callable and throw std::bad_function_call
// when its notice arrived.
AdMediation::NoticeHandler Plain(std::function<void()> handler) {
    if (!handler) return nullptr;
    return [handler = std::move(handler)](const AdMediationNotice&) { handler(); };
}

AdMediation::NoticeHandler WithError(std::function<void(AdMediationError)> handler) {
    if (!handler) return nullptr;
    return [handler = std::move(handler)](const AdMediationNotice& notice) { handler(notice.error); };
}

AdMediation::NoticeHandler WithPlacement(std::function<void(AdMediationPlacement)> handler) {
    if (!handler) return nullptr;
    return [handler = std::move(handler)](const AdMediationNotice& notice) { handler(notice.placement); };
}

} // namespace

std::string_view ToString(AdMediationNoticeKind kind) {
    auto index = static_cast<size_t>(kind);
    // A value outside the enum, a negative one included since it becomes a huge size_t, gives
    // "Unknown" instead of reading past the table.
    return index < kKindNames.size() ? kKindNames[index] : "Unknown";
}

AdMediationSubscription& AdMediationSubscription::operator=(AdMediationSubscription&& other) noexcept {
    if (this != &other) {
        // The subscription held so far ends before the new one is taken over; without the
        // self-check a self-move would unsubscribe itself here.
        Reset();
        unsubscribe_ = std::move(other.unsubscribe_);
        // A moved-from std::function may still hold its target, so it is cleared by hand;
        // otherwise both objects could unsubscribe.
        other.unsubscribe_ = nullptr;
    }
    return *this;
}

void AdMediationSubscription::Reset() {
    // Moved out before the call, so a Reset reached again from inside unsubscribe finds nothing to
    // run. The destructor and the noexcept move assignment come through here, so an unsubscribe
    // that throws ends the program.
    if (auto unsubscribe = std::move(unsubscribe_)) {
        unsubscribe_ = nullptr;
        unsubscribe();
    }
}

std::shared_ptr<AdMediation> AdMediation::Current() {
    auto& current = TheCurrent();
    std::lock_guard guard(current.lock);
    // Made under the lock, so two first callers get the same object. The mutex is not recursive:
    // the constructor run here must not call Current or SetCurrent.
    if (!current.sdk) current.sdk = std::make_shared<HeadlessAdMediation>();
    return current.sdk;
}

void AdMediation::SetCurrent(std::shared_ptr<AdMediation> sdk) {
    auto& current = TheCurrent();
    // Declared outside the locked block so that, if this was the last reference, the old SDK is
    // destroyed after the mutex is released. Setting null makes the next Current build a headless
    // one.
    std::shared_ptr<AdMediation> previous;
    {
        std::lock_guard guard(current.lock);
        previous = std::exchange(current.sdk, std::move(sdk));
    }
}

AdMediationSubscription AdMediation::OnInterstitialAdReady(std::function<void()> h) {
    return Subscribe(Kind::InterstitialAdReady, Plain(std::move(h)));
}
AdMediationSubscription AdMediation::OnInterstitialAdLoadFailed(std::function<void(AdMediationError)> h) {
    return Subscribe(Kind::InterstitialAdLoadFailed, WithError(std::move(h)));
}
AdMediationSubscription AdMediation::OnInterstitialAdOpened(std::function<void()> h) {
    return Subscribe(Kind::InterstitialAdOpened, Plain(std::move(h)));
}
AdMediationSubscription AdMediation::OnInterstitialAdClicked(std::function<void()> h) {
    return Subscribe(Kind::InterstitialAdClicked, Plain(std::move(h)));
}
AdMediationSubscription AdMediation::OnInterstitialAdShowSucceeded(std::function<void()> h) {
    return Subscribe(Kind::InterstitialAdShowSucceeded, Plain(std::move(h)));
}
AdMediationSubscription AdMediation::OnInterstitialAdShowFailed(std::function<void(AdMediationError)> h) {
    return Subscribe(Kind::InterstitialAdShowFailed, WithError(std::move(h)));
}
AdMediationSubscription AdMediation::OnInterstitialAdClosed(std::function<void()> h) {
    return Subscribe(Kind::InterstitialAdClosed, Plain(std::move(h)));
}
AdMediationSubscription AdMediation::OnRewardedVideoAdOpened(std::function<void()> h) {
    return Subscribe(Kind::RewardedVideoAdOpened, Plain(std::move(h)));
}
AdMediationSubscription AdMediation::OnRewardedVideoAdClosed(std::function<void()> h) {
    return Subscribe(Kind::RewardedVideoAdClosed, Plain(std::move(h)));
}
AdMediationSubscription AdMediation::OnRewardedVideoAdAvailable(std::function<void()> h) {
    return Subscribe(Kind::RewardedVideoAdAvailable, Plain(std::move(h)));
}
AdMediationSubscription AdMediation::OnRewardedVideoAdUnavailable(std::function<void()> h) {
    return Subscribe(Kind::RewardedVideoAdUnavailable, Plain(std::move(h)));
}
AdMediationSubscription AdMediation::OnRewardedVideoAdShowFailed(std::function<void(AdMediationError)> h) {
    return Subscribe(Kind::RewardedVideoAdShowFailed, WithError(std::move(h)));
}
AdMediationSubscription AdMediation::OnRewardedVideoAdRewarded(std::function<void(AdMediationPlacement)> h) {
    return Subscribe(Kind::RewardedVideoAdRewarded, WithPlacement(std::move(h)));
}
AdMediationSubscription AdMediation::OnRewardedVideoAdClicked(std::function<void(AdMediationPlacement)> h) {
    return Subscribe(Kind::RewardedVideoAdClicked, WithPlacement(std::move(h)));
}

} // namespace Platform::Sdk
