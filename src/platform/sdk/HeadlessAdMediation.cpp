/*
 * Plays an ad mediation SDK from a script: calls are recorded, change readiness flags and produce
 * notices for subscribed handlers. A notice goes straight into the outbox or first waits in the
 * timed list until AdvanceTime reaches its moment. One worker thread takes notices from the outbox
 * in order and runs the handlers, so callers get no notice inside their own call. Time moves only
 * through AdvanceTime, and a notice taken while no receiver is attached is dropped. The state is
 * shared with the worker, which may outlive the object.
 */
#include "platform/sdk/HeadlessAdMediation.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/log/Log.h"

namespace Platform::Sdk {

using Kind = AdMediationNoticeKind;

// The helpers here expect the caller to hold the lock; Run is the exception and takes it itself.
struct HeadlessAdMediation::State {
    struct Handler {
        int id;
        Kind kind;
        NoticeHandler handler;
    };
    // A notice that waits for its delay; its effect changes the SDK's state when it is sent.
    struct Timed {
        std::optional<double> due; // none until the engine's time is known
        double delay = 0;
        // Breaks ties between notices due at the same moment: the one scheduled first is sent
        // first.
        unsigned long long order = 0;
        std::function<void(State&)> effect;
        AdMediationNotice notice;
    };

    mutable std::mutex lock;
    std::condition_variable wake;
    // Signalled after each handled notice and when the worker ends; WaitIdle sleeps on it.
    mutable std::condition_variable idle;
    AdMediationScript script;
    SdkRecorder recorder{"ad-mediation-outbox.jsonl"};
    std::vector<Handler> handlers;
    int nextHandlerId = 1;
    std::deque<AdMediationNotice> outbox;
    // True while handlers run with the lock released. Without it WaitIdle would see an empty
    // outbox and return during a handler.
    bool delivering = false;
    std::vector<Timed> timed;
    // Engine time of the latest AdvanceTime; empty before the first one.
    std::optional<double> now;
    unsigned long long nextOrder = 0;
    bool videoAvailable = false;
    bool interstitialReady = false;
    bool receiverAttached = false;
    bool stopping = false;
    int delivered = 0;
    int dropped = 0;
    std::thread worker;

    void Record(std::string name, std::string argument = {}) {
        auto args = nlohmann::ordered_json::array();
        // An empty argument is left out of the record, and Calls turns the missing one back into
        // an empty string.
        if (!argument.empty()) args.push_back(std::move(argument));
        recorder.Record(std::move(name), std::move(args));
    }

    // Only queues the notice; the worker runs the handlers later. Waking one thread is enough, as
    // only the worker waits on this condition.
    void Send(AdMediationNotice notice) {
        outbox.push_back(std::move(notice));
        wake.notify_one();
    }

    // Under the lock. A zero delay applies and sends at once, once the engine's time is known
    // (the receiver is there by then); before that it waits for the receiver's first frame.
    void Schedule(double delay, std::function<void(State&)> effect, AdMediationNotice notice) {
        if (delay <= 0 && now) {
            if (effect) effect(*this);
            Send(std::move(notice));
            return;
        }
        Timed entry;
        entry.delay = delay > 0 ? delay : 0;
        // With the time at 10 and a delay of 2.5 the notice is due at 12.5. If the time is
        // unknown, AdvanceTime fills this in.
        if (now) entry.due = *now + delay;
        entry.order = nextOrder++;
        entry.effect = std::move(effect);
        entry.notice = std::move(notice);
        timed.push_back(std::move(entry));
    }

    void ScheduleVideoAvailability() {
        // Without a delay in the script no video becomes available by itself;
        // SetRewardedVideoAvailable still can make one so.
        if (!script.videoAvailableAfterSeconds) return;
        Schedule(*script.videoAvailableAfterSeconds, [](State& s) { s.videoAvailable = true; },
                 AdMediationNotice{Kind::RewardedVideoAdAvailable, {}, {}});
    }

    void Run() {
        std::unique_lock guard(lock);
        for (;;) {
            // The condition is tested before sleeping, so a notice queued before the worker got
            // here is not missed.
            wake.wait(guard, [&] { return stopping || !outbox.empty(); });
            // Stopping wins over waiting notices: those left in the outbox are neither delivered
            // nor counted as dropped.
            if (stopping) break;
            AdMediationNotice notice = std::move(outbox.front());
            outbox.pop_front();
            delivering = true;
            // The handlers are copied so that subscribing or unsubscribing during delivery cannot
            // disturb the loop. One removed after this copy may still receive the current notice.
            std::vector<NoticeHandler> targets;
            if (receiverAttached)
                for (const auto& entry : handlers)
                    if (entry.kind == notice.kind) targets.push_back(entry.handler);
            bool attached = receiverAttached;
            // Handlers may call back into the SDK, whose methods take this non-recursive lock, so
            // holding it here would deadlock.
            guard.unlock();
            if (!attached) Log::Warning(std::string("AdMediation - no receiver for ") + std::string(ToString(notice.kind)));
            for (const auto& handler : targets) {
                // An exception leaving a thread's function ends the program. Catching it per
                // handler also lets the remaining handlers run.
                try {
                    handler(notice);
                } catch (...) {
                    Log::Exception(std::current_exception());
                }
            }
            guard.lock();
            delivering = false;
            // Counts the notice once, however many handlers it had, even none. The attachment seen
            // when it was taken decides, not a change made meanwhile.
            ++(attached ? delivered : dropped);
            idle.notify_all();
        }
        delivering = false;
        idle.notify_all();
    }
};

namespace {

AdMediationNotice Notice(Kind kind, AdMediationError error = {}, AdMediationPlacement placement = {}) {
    return AdMediationNotice{kind, std::move(error), std::move(placement)};
}

} // namespace

HeadlessAdMediation::HeadlessAdMediation(AdMediationScript script) : state_(std::make_shared<State>()) {
    // Set before the worker starts, so this write needs no lock.
    state_->script = std::move(script);
    // The notice thread holds the state: a handler may drop the last reference to this object,
    // and the thread then runs to its end on what it still holds.
    state_->worker = std::thread([state = state_] { state->Run(); });
}

HeadlessAdMediation::~HeadlessAdMediation() { Shutdown(); }

void HeadlessAdMediation::Shutdown() {
    {
        // The lock is held only for this block: the worker needs it to wake and see the flag, so
        // joining while holding it would hang.
        std::lock_guard guard(state_->lock);
        state_->stopping = true;
        state_->wake.notify_all();
    }
    // A second call, such as the destructor after an explicit Shutdown, finds the thread already
    // joined or detached and has nothing left to do.
    if (!state_->worker.joinable()) return;
    // A handler that drops the last reference runs on the notice thread, which cannot join itself.
    if (state_->worker.get_id() == std::this_thread::get_id())
        state_->worker.detach();
    else
        state_->worker.join();
}

void HeadlessAdMediation::Init(const std::string& appKey) {
    std::lock_guard guard(state_->lock);
    state_->Record("Init", appKey);
    // Starts the delay of the first video; before the first AdvanceTime it counts from that call.
    state_->ScheduleVideoAvailability();
}

void HeadlessAdMediation::OnApplicationPause(bool isPaused) {
    std::lock_guard guard(state_->lock);
    state_->Record("OnApplicationPause", isPaused ? "true" : "false");
}

void HeadlessAdMediation::ShouldTrackNetworkState(bool track) {
    std::lock_guard guard(state_->lock);
    state_->Record("ShouldTrackNetworkState", track ? "true" : "false");
}

std::string HeadlessAdMediation::GetAdvertiserId() {
    std::lock_guard guard(state_->lock);
    state_->Record("GetAdvertiserId");
    return state_->script.advertisingId;
}

void HeadlessAdMediation::LoadInterstitial() {
    std::lock_guard guard(state_->lock);
    auto& s = *state_;
    s.Record("LoadInterstitial");
    // Readiness changes only when the load's delay has passed, together with queueing the notice.
    // A failed load has no effect to apply, so an interstitial that was already ready stays ready.
    if (s.script.interstitialLoads)
        s.Schedule(s.script.interstitialLoadSeconds, [](State& st) { st.interstitialReady = true; },
                   Notice(Kind::InterstitialAdReady));
    else
        s.Schedule(s.script.interstitialLoadSeconds, nullptr,
                   Notice(Kind::InterstitialAdLoadFailed, s.script.interstitialLoadError));
}

bool HeadlessAdMediation::IsInterstitialReady() {
    std::lock_guard guard(state_->lock);
    state_->Record("IsInterstitialReady");
    return state_->interstitialReady;
}

void HeadlessAdMediation::ShowInterstitial() {
    std::lock_guard guard(state_->lock);
    auto& s = *state_;
    s.Record("ShowInterstitial");
    if (!s.interstitialReady) {
        s.Send(Notice(Kind::InterstitialAdShowFailed, {509, "Show Fail - No ads to show"}));
        return;
    }
    AdShowOutcome outcome = s.script.interstitialShow;
    // A scripted failure keeps the interstitial ready, so a later show can still use it.
    if (outcome == AdShowOutcome::Fail) {
        s.Send(Notice(Kind::InterstitialAdShowFailed, s.script.interstitialShowError));
        return;
    }
    // Showing uses the interstitial up; the next show fails until another load completes or
    // SetInterstitialReady restores it.
    s.interstitialReady = false;
    s.Send(Notice(Kind::InterstitialAdOpened));
    // An early close skips just this notice, so handlers see opened and then closed, with a click
    // between them if scripted.
    if (outcome != AdShowOutcome::CloseEarly) s.Send(Notice(Kind::InterstitialAdShowSucceeded));
    if (s.script.interstitialClick) s.Send(Notice(Kind::InterstitialAdClicked));
    s.Send(Notice(Kind::InterstitialAdClosed));
}

bool HeadlessAdMediation::IsRewardedVideoAvailable() {
    std::lock_guard guard(state_->lock);
    state_->Record("IsRewardedVideoAvailable");
    return state_->videoAvailable;
}

void HeadlessAdMediation::ShowRewardedVideo(const std::string& placementName) {
    std::lock_guard guard(state_->lock);
    auto& s = *state_;
    s.Record("ShowRewardedVideo", placementName);
    if (!s.videoAvailable) {
        s.Send(Notice(Kind::RewardedVideoAdShowFailed, {509, "Show Fail - No ads to show"}));
        return;
    }
    AdShowOutcome outcome = s.script.videoShow;
    // As with interstitials, a scripted failure does not use up the video.
    if (outcome == AdShowOutcome::Fail) {
        s.Send(Notice(Kind::RewardedVideoAdShowFailed, s.script.videoShowError));
        return;
    }
    AdMediationPlacement placement{placementName, s.script.rewardName, s.script.rewardAmount};
    s.Send(Notice(Kind::RewardedVideoAdOpened));
    if (s.script.videoClick) s.Send(Notice(Kind::RewardedVideoAdClicked, {}, placement));
    // The outcome fixes where the reward falls: Succeed puts it before the closed notice,
    // RewardAfterClose after it, and CloseEarly gives none. Handlers therefore cannot take the
    // closed notice as the end of the reward.
    if (outcome == AdShowOutcome::Succeed) s.Send(Notice(Kind::RewardedVideoAdRewarded, {}, placement));
    s.Send(Notice(Kind::RewardedVideoAdClosed));
    if (outcome == AdShowOutcome::RewardAfterClose) s.Send(Notice(Kind::RewardedVideoAdRewarded, {}, placement));
    // A shown video is used up; the next one comes after the same delay as the first.
    s.videoAvailable = false;
    s.Send(Notice(Kind::RewardedVideoAdUnavailable));
    // Must come after the flag is cleared and the unavailable notice is queued. With a zero delay
    // and known time it sets the flag and sends the available notice at once, so the reverse order
    // would leave the SDK without a video.
    s.ScheduleVideoAvailability();
}

void HeadlessAdMediation::AttachReceiver() {
    std::lock_guard guard(state_->lock);
    state_->Record("AttachReceiver");
    // Checked when the worker takes a notice, not when it is queued, so notices still in the
    // outbox at this point are delivered.
    state_->receiverAttached = true;
}

void HeadlessAdMediation::DetachReceiver() {
    std::lock_guard guard(state_->lock);
    state_->Record("DetachReceiver");
    state_->receiverAttached = false;
}

void HeadlessAdMediation::AdvanceTime(double engineSeconds) {
    std::lock_guard guard(state_->lock);
    auto& s = *state_;
    s.now = engineSeconds;
    // Notices scheduled before any time was known count from this first call: with a delay of 2
    // and a first time of 5 they are due at 7, and those without delay go out now.
    for (auto& entry : s.timed)
        if (!entry.due) entry.due = engineSeconds + entry.delay;
    std::vector<State::Timed> due;
    // Every entry has a due time by now, so reading it is valid. Due entries move to their own
    // list and leave the timed one, so each is sent once.
    auto firstLater = std::stable_partition(s.timed.begin(), s.timed.end(),
                                            [&](const State::Timed& entry) { return *entry.due <= engineSeconds; });
    std::move(s.timed.begin(), firstLater, std::back_inserter(due));
    s.timed.erase(s.timed.begin(), firstLater);
    // One call may jump past several moments. In a jump to 4, a notice due at 1.5 goes before one
    // due at 3, whatever order they were scheduled in.
    std::sort(due.begin(), due.end(), [](const State::Timed& a, const State::Timed& b) {
        return *a.due != *b.due ? *a.due < *b.due : a.order < b.order;
    });
    for (auto& entry : due) {
        // The effect comes before the notice, so a handler that asks about readiness finds the
        // flag already changed.
        if (entry.effect) entry.effect(s);
        s.Send(std::move(entry.notice));
    }
}

AdMediationSubscription HeadlessAdMediation::Subscribe(AdMediationNoticeKind kind, NoticeHandler handler) {
    std::lock_guard guard(state_->lock);
    auto& s = *state_;
    s.Record("Subscribe", std::string(ToString(kind)));
    // An empty handler is recorded as a call but not stored, since calling it would throw on the
    // worker thread.
    if (!handler) return {};
    int id = s.nextHandlerId++;
    s.handlers.push_back(State::Handler{id, kind, std::move(handler)});
    // The weak reference lets a subscription outlive the SDK: ending it then does nothing. Removal
    // goes by id, so other handlers of the same kind stay.
    return AdMediationSubscription([weak = std::weak_ptr<State>(state_), id, kind] {
        auto state = weak.lock();
        if (!state) return;
        std::lock_guard inner(state->lock);
        auto& list = state->handlers;
        list.erase(std::remove_if(list.begin(), list.end(), [id](const State::Handler& h) { return h.id == id; }),
                   list.end());
        state->Record("Unsubscribe", std::string(ToString(kind)));
    });
}

AdMediationScript HeadlessAdMediation::Script() const {
    std::lock_guard guard(state_->lock);
    return state_->script;
}

void HeadlessAdMediation::SetScript(AdMediationScript script) {
    std::lock_guard guard(state_->lock);
    // Affects later calls only; notices already scheduled keep their delay and content.
    state_->script = std::move(script);
}

// Queues the notice as given and leaves the readiness flags alone, so a test that needs both must
// set the flag as well.
void HeadlessAdMediation::Deliver(AdMediationNotice notice) {
    std::lock_guard guard(state_->lock);
    state_->Send(std::move(notice));
}

// Changes the flag and announces it, but does not cancel a scheduled availability, which can still
// set the flag later.
void HeadlessAdMediation::SetRewardedVideoAvailable(bool available) {
    std::lock_guard guard(state_->lock);
    state_->videoAvailable = available;
    state_->Send(Notice(available ? Kind::RewardedVideoAdAvailable : Kind::RewardedVideoAdUnavailable));
}

// Unlike the video setter this sends no notice.
void HeadlessAdMediation::SetInterstitialReady(bool ready) {
    std::lock_guard guard(state_->lock);
    state_->interstitialReady = ready;
}

bool HeadlessAdMediation::WaitIdle(double limitSeconds) const {
    std::unique_lock guard(state_->lock);
    // Gives false when the limit passes first. Notices still waiting for their time do not count
    // as work, and stopping ends the wait even with a filled outbox. Called from a handler it runs
    // to the limit, because that delivery is itself unfinished.
    return state_->idle.wait_for(guard, std::chrono::duration<double>(limitSeconds), [&] {
        return (state_->outbox.empty() && !state_->delivering) || state_->stopping;
    });
}

size_t HeadlessAdMediation::PendingTimedNotices() const {
    std::lock_guard guard(state_->lock);
    return state_->timed.size();
}

std::vector<AdMediationCall> HeadlessAdMediation::Calls() const {
    std::vector<AdMediationCall> calls;
    for (const auto& call : state_->recorder.Calls())
        calls.push_back(AdMediationCall{call.method, call.args.empty() ? std::string() : call.args[0].get<std::string>()});
    return calls;
}

std::vector<std::string> HeadlessAdMediation::CallNames() const { return state_->recorder.MethodNames(); }

// Calls recorded without an argument appear as empty strings, so the result has one entry per call
// of that name.
std::vector<std::string> HeadlessAdMediation::ArgumentsOf(const std::string& name) const {
    std::vector<std::string> arguments;
    for (const auto& call : Calls())
        if (call.name == name) arguments.push_back(call.argument);
    return arguments;
}

void HeadlessAdMediation::ClearCalls() { state_->recorder.Clear(); }

const SdkRecorder& HeadlessAdMediation::Recorder() const { return state_->recorder; }

int HeadlessAdMediation::HandlerCount(AdMediationNoticeKind kind) const {
    std::lock_guard guard(state_->lock);
    return static_cast<int>(std::count_if(state_->handlers.begin(), state_->handlers.end(),
                                          [kind](const State::Handler& h) { return h.kind == kind; }));
}

int HeadlessAdMediation::DeliveredNotices() const {
    std::lock_guard guard(state_->lock);
    return state_->delivered;
}

// Counts only notices taken while no receiver was attached; one that merely had no handler counts
// as delivered.
int HeadlessAdMediation::DroppedNotices() const {
    std::lock_guard guard(state_->lock);
    return state_->dropped;
}

bool HeadlessAdMediation::ReceiverAttached() const {
    std::lock_guard guard(state_->lock);
    return state_->receiverAttached;
}

} // namespace Platform::Sdk
