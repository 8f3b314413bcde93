#pragma once
// The headless stand-in of the mediation SDK. It behaves as its script says (AdMediationScript),
// records every call made to it, and delivers its notices on a thread of its own, one after
// another in the order they were sent. Delays run on the engine's time, passed in by the notice
// receiver each frame; a notice sent while no receiver is attached is dropped, as the real SDK's
// message to a missing receiver object is.
//
// Every call is recorded in order (see SdkRecorder; outbox "ad-mediation-outbox.jsonl").
//
// Threads: every operation may be called from any thread. Handlers run on the notice thread.
// Shutdown (or destruction) joins the notice thread; after it no handler runs.
#include <memory>
#include <string>
#include <vector>

#include "platform/sdk/AdMediation.h"
#include "platform/sdk/AdMediationScript.h"
#include "platform/sdk/SdkRecorder.h"

namespace Platform::Sdk {

struct AdMediationCall {
    std::string name;     // "Init", "ShowRewardedVideo", "Subscribe", ...
    std::string argument; // the app key, placement, notice kind, flag; "" for none
    bool operator==(const AdMediationCall&) const = default;
};

class HeadlessAdMediation final : public AdMediation {
public:
    explicit HeadlessAdMediation(AdMediationScript script = {});
    ~HeadlessAdMediation() override;

    void Init(const std::string& appKey) override;
    void OnApplicationPause(bool isPaused) override;
    void ShouldTrackNetworkState(bool track) override;
    std::string GetAdvertiserId() override;
    void LoadInterstitial() override;
    bool IsInterstitialReady() override;
    void ShowInterstitial() override;
    bool IsRewardedVideoAvailable() override;
    void ShowRewardedVideo(const std::string& placementName) override;
    void AttachReceiver() override;
    void DetachReceiver() override;
    void AdvanceTime(double engineSeconds) override;
    AdMediationSubscription Subscribe(AdMediationNoticeKind kind, NoticeHandler handler) override;

    // Scripting.
    AdMediationScript Script() const;
    void SetScript(AdMediationScript script);
    // Sends a notice now, as the SDK would, after any notice already on its way.
    void Deliver(AdMediationNotice notice);
    // Changes availability at once and sends the available or unavailable notice.
    void SetRewardedVideoAvailable(bool available);
    void SetInterstitialReady(bool ready);

    // Blocks until every notice sent so far has been delivered (or dropped); false after the
    // time limit.
    bool WaitIdle(double limitSeconds = 10) const;
    // Notices waiting for their delay.
    size_t PendingTimedNotices() const;

    std::vector<AdMediationCall> Calls() const;
    // The names of the calls, in order; the arguments of the calls of one name.
    std::vector<std::string> CallNames() const;
    std::vector<std::string> ArgumentsOf(const std::string& name) const;
    void ClearCalls();
    const SdkRecorder& Recorder() const;
    int HandlerCount(AdMediationNoticeKind kind) const;
    int DeliveredNotices() const;
    int DroppedNotices() const;
    bool ReceiverAttached() const;

    void Shutdown() override;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace Platform::Sdk
