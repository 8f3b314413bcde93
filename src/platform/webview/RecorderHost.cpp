/*
 * Imitates a browser's timing with no browser behind it: view calls record what was asked and
 * queue their outcome through Later, and the host's Pump delivers it. Load, Evaluate and
 * CaptureScreenshot pick the outcome at the time of the call: a gone page first, then the oldest
 * scripted entry, then the default. Host and views point at each other with plain pointers, so the
 * host must outlive its views.
 */
#include "platform/webview/RecorderHost.h"

#include "platform/webview/ChromiumHost.h"
#include "platform/webview/WebViewEvents.h"

#include <algorithm>

namespace Platform::WebView {

// Shared only so that queued work can hold a weak_ptr to it and notice that the view was deleted.
struct RecorderView::State {
    WebViewEvents events;
    bool loadPending = false;
    std::string loadAddress;
    int loadSerial = 0;
};

std::unique_ptr<WebView> RecorderHost::CreateView() {
    // The constructor is private and open to the host as a friend, which std::make_unique is not.
    std::unique_ptr<RecorderView> view(new RecorderView(this));
    views_.push_back(view.get());
    return view;
}

void RecorderHost::Pump() {
    // Work queued by this round's callbacks waits for the next Pump, as in the browser.
    auto due = std::move(due_);
    due_.clear();
    for (auto& work : due) work();
}

RecorderView::RecorderView(RecorderHost* host) : state_(std::make_shared<State>()), host_(host) {}

RecorderView::~RecorderView() {
    Destroy();
    std::erase(host_->views_, this);
}

// The view is touched only after the lock succeeds, since a deleted view has released its state.
// Work of a deleted or destroyed view is dropped, so its callbacks do not run.
void RecorderView::Later(std::function<void()> work) {
    std::weak_ptr<State> weak = state_;
    RecorderView* self = this;
    host_->due_.push_back([weak, self, work = std::move(work)] {
        auto state = weak.lock();
        if (!state || self->destroyed_) return;
        work();
    });
}

void RecorderView::Settle(bool ok, const std::string& reason) {
    if (!state_->loadPending) return;
    // Cleared before the callbacks, so one load is settled at most once and a callback may start
    // the next.
    state_->loadPending = false;
    auto lists = state_->events.Get();
    if (ok) lists->loadFinished.Invoke(state_->loadAddress);
    else lists->loadFailed.Invoke(LoadFailure{state_->loadAddress, reason});
}

void RecorderView::Load(const std::string& address) {
    if (destroyed_) return;
    loads_.push_back(address);
    if (state_->loadPending) Settle(false, "replaced by a new load");
    // A callback of the replaced load may have destroyed this view.
    if (destroyed_) return;
    state_->loadPending = true;
    state_->loadAddress = AddressForLog(address);
    // Ties the queued outcome to its load. If load 1 is replaced by load 2 before Pump, the first
    // item finds serial 2 instead of 1 and returns, leaving load 2 to its own outcome.
    int serial = ++state_->loadSerial;
    std::optional<std::string> failure;
    // A gone page does not use up a scripted failure; that stays queued.
    if (!gone_.empty()) failure = "the page is gone: " + gone_;
    else if (!loadFailures_.empty()) {
        failure = std::move(loadFailures_.front());
        loadFailures_.pop_front();
    }
    // Holding applies only to loads that would finish; a scripted failure or a gone page still
    // ends the load at the next Pump.
    if (holdLoads_ && !failure) return;
    Later([this, serial, failure] {
        if (state_->loadSerial != serial) return;
        Settle(!failure, failure.value_or(""));
    });
}

void RecorderView::QueueLoadFailure(std::string reason) { loadFailures_.push_back(std::move(reason)); }

// Settles whichever load is open when Pump runs, not the one open now; with none open it does
// nothing.
void RecorderView::FinishPendingLoad() {
    Later([this] { Settle(true, ""); });
}

void RecorderView::FailPendingLoad(const std::string& reason) {
    Later([this, reason] { Settle(false, reason); });
}

// Values and errors share one queue, so a script of value, error, value is answered in just that
// order.
void RecorderView::QueueEvaluateResult(nlohmann::json value) {
    answers_.push_back(EvaluateResult{true, std::make_shared<const nlohmann::json>(std::move(value)), ""});
}

void RecorderView::QueueEvaluateError(std::string error) {
    answers_.push_back(EvaluateResult{false, nullptr, std::move(error)});
}

void RecorderView::CaptureScreenshot(ScreenshotCallback done) {
    if (destroyed_) return;
    ++screenshots_;
    ScreenshotResult answer{false, "", "no picture was scripted"};
    if (!gone_.empty()) {
        answer = ScreenshotResult{false, "", "the page is gone: " + gone_};
    } else if (!shots_.empty()) {
        answer = std::move(shots_.front());
        shots_.pop_front();
    }
    Later([done = std::move(done), answer] {
        if (done) done(answer);
    });
}

void RecorderView::Evaluate(const std::string& script, EvaluateCallback done, ScriptWorld world) {
    // After Destroy the script is not even recorded, and `done` does not run.
    if (destroyed_) return;
    evaluations_.push_back(script);
    evaluationWorlds_.push_back(world);
    EvaluateResult answer{true, std::make_shared<const nlohmann::json>(nullptr), ""};
    if (!gone_.empty()) {
        answer = EvaluateResult{false, nullptr, "the page is gone: " + gone_};
    } else if (!answers_.empty()) {
        answer = std::move(answers_.front());
        answers_.pop_front();
    }
    Later([done = std::move(done), answer] {
        if (done) done(answer);
    });
}

void RecorderView::PostPageMessage(std::string message, std::string origin) {
    Later([this, message = std::move(message), origin = std::move(origin)] {
        if (!gone_.empty() || std::find(trusted_.begin(), trusted_.end(), origin) == trusted_.end()) return;
        state_->events.Get()->message.Invoke(message);
    });
}

void RecorderView::EndPage(std::string reason) {
    Later([this, reason = std::move(reason)] {
        if (!gone_.empty()) return;
        // Set before any callback, so a Load made from the failure callback already fails as gone.
        // The first reason stays, and a second EndPage has no effect.
        gone_ = reason;
        auto keep = state_;
        Settle(false, "the page is gone: " + reason);
        // The failure callback may have called Destroy; pageGone is then not reported.
        if (destroyed_) return;
        state_->events.Get()->pageGone.Invoke(reason);
    });
}

void RecorderView::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    state_->events.Clear();
}

Subscription RecorderView::OnLoadFinished(std::function<void(const std::string&)> callback) {
    // The member pointer selects which of the event lists the callback joins.
    return state_->events.Subscribe(&WebViewEvents::Lists::loadFinished, std::move(callback));
}
Subscription RecorderView::OnLoadFailed(std::function<void(const LoadFailure&)> callback) {
    return state_->events.Subscribe(&WebViewEvents::Lists::loadFailed, std::move(callback));
}
Subscription RecorderView::OnMessage(std::function<void(const std::string&)> callback) {
    return state_->events.Subscribe(&WebViewEvents::Lists::message, std::move(callback));
}
Subscription RecorderView::OnPageGone(std::function<void(const std::string&)> callback) {
    return state_->events.Subscribe(&WebViewEvents::Lists::pageGone, std::move(callback));
}

} // namespace Platform::WebView
