// The ironSource notices: each is handed to the main thread, then applied to the current
// advert objects there.
#include "ads/IronSourceSharedAdProvider.h"

#include "framework/core/OstrelManager.h"
#include "platform/log/Log.h"

namespace Ostrel::Ads {
namespace {

using Shared = AdProvider::IronSourceSharedAdProvider;
using Platform::Sdk::AdMediationError;
using Platform::Sdk::AdMediationPlacement;

// Carries over only the name and the amount, so a placement with "coins" and 50 gives
// Reward{"coins", 50.0}. The cast is explicit because brace initialisation rejects a narrowing
// conversion, as from an integer variable to double.
RewardedVideo::Reward RewardOf(const AdMediationPlacement& placement) {
    return RewardedVideo::Reward{placement.rewardName, static_cast<double>(placement.rewardAmount)};
}

} // namespace

// Captures the instance weakly, since it may be dropped between queueing and running; the step is
// then skipped without a message. While the step runs, the locked pointer keeps the instance
// alive, so the step may take a plain reference.
void Shared::HandOver(std::function<void(Shared&)> step) {
    const bool handed = Core::OstrelManager::PostToMainThread([weak = weak_from_this(), step = std::move(step)] {
        if (auto self = weak.lock()) step(*self);
    });
    // The notice is not kept for a later try: without a root the step is lost and the advert
    // objects stay as they were.
    if (!handed) Platform::Log::Warning("IronSource - notice dropped: no framework root to reach the main thread.");
}

void Shared::InterstitialOnAdReadyEvent() { HandOver([](Shared& s) { s.ApplyInterstitialReady(); }); }
// The error is moved into the lambda because the step runs after the SDK's call has returned, so a
// reference to the argument would dangle. The other handlers with an argument do the same.
void Shared::InterstitialOnAdLoadFailed(AdMediationError error) {
    HandOver([error = std::move(error)](Shared& s) { s.ApplyInterstitialLoadFailed(error); });
}
void Shared::InterstitialOnAdOpenedEvent() { HandOver([](Shared& s) { s.ApplyInterstitialOpened(); }); }
void Shared::InterstitialOnAdClickedEvent() { HandOver([](Shared& s) { s.ApplyInterstitialClicked(); }); }
void Shared::InterstitialOnAdShowSucceededEvent() { HandOver([](Shared& s) { s.ApplyInterstitialShowSucceeded(); }); }
void Shared::InterstitialOnAdShowFailedEvent(AdMediationError error) {
    HandOver([error = std::move(error)](Shared& s) { s.ApplyInterstitialShowFailed(error); });
}
void Shared::InterstitialOnAdClosedEvent() { HandOver([](Shared& s) { s.ApplyInterstitialClosed(); }); }
void Shared::RewardedVideoOnAdOpenedEvent() { HandOver([](Shared& s) { s.ApplyRewardedVideoOpened(); }); }
void Shared::RewardedVideoOnAdClosedEvent() { HandOver([](Shared& s) { s.ApplyRewardedVideoClosed(); }); }
// Availability is asked for at each load and show; its notices change nothing.
void Shared::RewardedVideoOnAdAvailable() {}
void Shared::RewardedVideoOnAdUnavailable() {}
void Shared::RewardedVideoOnAdShowFailedEvent(AdMediationError error) {
    HandOver([error = std::move(error)](Shared& s) { s.ApplyRewardedVideoShowFailed(error); });
}
void Shared::RewardedVideoOnAdRewardedEvent(AdMediationPlacement placement) {
    HandOver([placement = std::move(placement)](Shared& s) { s.ApplyRewardedVideoRewarded(placement); });
}
void Shared::RewardedVideoOnAdClickedEvent(AdMediationPlacement placement) {
    HandOver([placement = std::move(placement)](Shared& s) { s.ApplyRewardedVideoClicked(placement); });
}

// A ready notice after a later load completes the later request; the earlier one never does.
void Shared::ApplyInterstitialReady() {
    // A local copy keeps the advert alive through the calls below, even if the slot is given
    // another one meanwhile.
    auto interstitial = currentInterstitial;
    if (!interstitial) return;
    // The result is filled before the event is raised, so a subscriber that looks at it finds the
    // interstitial there. If the caller has let the result go, the lock fails and only the event
    // tells of the load.
    if (auto result = interstitial->Result.lock()) result->Interstitial = interstitial;
    if (interstitial->Request) interstitial->Request->RaiseOnLoaded(interstitial);
}

void Shared::ApplyInterstitialLoadFailed(const AdMediationError& error) {
    auto interstitial = currentInterstitial;
    if (!interstitial) return;
    // Code 7 with the description "timeout" gives "Failed to load with error (7): timeout". The
    // result and the event carry the same text.
    std::string message =
        "Failed to load with error (" + std::to_string(error.code) + "): " + error.description;
    if (auto result = interstitial->Result.lock()) result->Error = message;
    if (interstitial->Request) interstitial->Request->RaiseOnFailedToLoad(message);
    interstitial->Destroy();
    currentInterstitial.reset();
}

// With no current interstitial the notice is ignored. Otherwise the local shared pointer is both
// the sender and what keeps the advert alive during the raise; the click and show notices below
// work the same way.
void Shared::ApplyInterstitialOpened() {
    if (auto interstitial = currentInterstitial) interstitial->RaiseAdOpeningEvent(interstitial);
}

// A click is reported through the leaving-application event; the interstitial stays current.
void Shared::ApplyInterstitialClicked() {
    if (auto interstitial = currentInterstitial) interstitial->RaiseAdLeavingApplication(interstitial);
}

void Shared::ApplyInterstitialShowSucceeded() {
    if (auto interstitial = currentInterstitial) interstitial->RaiseAdShowSuccess(interstitial);
}

// Only the description is passed on, without the code. The slot is left as it is, so a later
// notice still reaches this interstitial.
void Shared::ApplyInterstitialShowFailed(const AdMediationError& error) {
    if (auto interstitial = currentInterstitial) interstitial->RaiseAdFailToShow(interstitial, error.description);
}

void Shared::ApplyInterstitialClosed() {
    // The slot is emptied before the event is raised, so an interstitial put there by a load
    // started from a subscriber is not cleared by this close.
    auto interstitial = std::move(currentInterstitial);
    currentInterstitial.reset();
    if (!interstitial) return;
    interstitial->RaiseAdClosedEvent(interstitial);
    interstitial->Destroy();
}

void Shared::ApplyRewardedVideoOpened() {
    if (auto video = currentRewardedVideo) video->RaiseAdOpeningEvent(video);
}

// The SDK may send the reward after the close: a video that closed unrewarded waits in the
// queue for it.
void Shared::ApplyRewardedVideoRewarded(const AdMediationPlacement& placement) {
    RewardedVideo::Reward reward = RewardOf(placement);
    std::shared_ptr<IronSourceRewardedVideo> video = currentRewardedVideo;
    // A waiting video is looked for only when none is current. Example: a video closes unrewarded,
    // which empties the slot and leaves it in the queue; a reward of 50 "coins" then takes that
    // video out and raises OnAdRewarded on it.
    if (!video && !rewardQueue.empty()) {
        video = rewardQueue.front();
        rewardQueue.pop_front();
    }
    if (!video) {
        Platform::Log::Warning("IronSource - reward notice without a video: " + reward.Type);
        return;
    }
    // Must be set when the reward is applied, as ApplyRewardedVideoClosed reads it to choose
    // between finishing the video and queueing it.
    video->HasRewarded = true;
    video->RaiseAdRewarded(video, reward);
}

// The reward here only describes the placement that was clicked. HasRewarded is not touched, so a
// click does not count as a reward when the video closes.
void Shared::ApplyRewardedVideoClicked(const AdMediationPlacement& placement) {
    if (auto video = currentRewardedVideo) video->RaiseAdClicked(video, RewardOf(placement));
}

void Shared::ApplyRewardedVideoClosed() {
    // Taken out of the slot first: a reward notice applied after this one then finds no current
    // video and turns to the queue.
    auto video = std::move(currentRewardedVideo);
    currentRewardedVideo.reset();
    if (!video) return;
    if (!video->HasRewarded) {
        // Added at the back while rewards take from the front, so late rewards are matched to
        // videos in the order they closed.
        rewardQueue.push_back(std::move(video));
        return;
    }
    video->RaiseAdClosedEvent(video);
    video->Destroy();
}

// The video stays current after a failed show, until a close notice or another shown video
// replaces it.
void Shared::ApplyRewardedVideoShowFailed(const AdMediationError& error) {
    if (auto video = currentRewardedVideo) video->RaiseAdFailedToShow(video, error.description);
}

} // namespace Ostrel::Ads
