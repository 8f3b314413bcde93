/*
 * Runs a countdown on a worker thread and calls the handler each time it runs out. The timer and
 * its worker share one State, and its lock guards every setting. Setters that restart the
 * countdown go through Rearm, which wakes the worker to wait for the new due time. Close ends the
 * worker's loop, and the destructor clears the owner before closing so that no new tick gets a
 * dead timer.
 */
#include "platform/engine/IntervalTimer.h"

#include <cmath>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "platform/log/Log.h"

namespace Platform {
namespace {

using Steady = std::chrono::steady_clock;

double CheckedInterval(double intervalMs) {
    // Written as a negated comparison so that NaN, which compares false with everything, is
    // refused too.
    if (!(intervalMs > 0) || !std::isfinite(intervalMs))
        throw std::invalid_argument("The timer interval must be a positive number of milliseconds.");
    return intervalMs;
}

} // namespace

// Held by shared pointer from both the timer and the worker, so it outlives a timer destroyed
// inside its own tick.
struct IntervalTimer::State {
    mutable std::mutex lock;
    std::condition_variable changed;
    IntervalTimer* owner = nullptr;
    TickHandler handler;
    double intervalMs = DefaultIntervalMs;
    bool autoReset = true;
    bool enabled = false;
    bool closed = false;
    // Bumped by every change that restarts the countdown, so a sleeping worker starts over.
    unsigned long long generation = 0;
    Steady::time_point armedAt;
    std::thread worker;

    void Rearm() {
        armedAt = Steady::now();
        ++generation;
        changed.notify_all();
    }

    Steady::time_point Due() const {
        return armedAt + std::chrono::duration_cast<Steady::duration>(std::chrono::duration<double, std::milli>(intervalMs));
    }

    static void Run(const std::shared_ptr<State>& self) {
        std::unique_lock held(self->lock);
        while (!self->closed) {
            if (!self->enabled) {
                self->changed.wait(held, [&] { return self->closed || self->enabled; });
                continue;
            }
            const auto generation = self->generation;
            // True means a close or a restart came first, so the loop reads the settings again;
            // false means the due time passed undisturbed and a tick is owed.
            if (self->changed.wait_until(held, self->Due(), [&] { return self->closed || self->generation != generation; }))
                continue;
            if (self->autoReset)
                self->armedAt = Steady::now();
            else
                self->enabled = false;
            IntervalTimer* sender = self->owner;
            TickHandler handler = self->handler;
            if (!sender || !handler) continue;
            // The handler may call the timer's own members, which take this lock and would
            // otherwise deadlock.
            held.unlock();
            try {
                handler(*sender, std::chrono::system_clock::now());
            } catch (...) {
                Log::Exception(std::current_exception());
            }
            held.lock();
        }
    }
};

IntervalTimer::IntervalTimer(double intervalMs) : state_(std::make_shared<State>()) {
    state_->intervalMs = CheckedInterval(intervalMs);
    state_->owner = this;
    state_->worker = std::thread([state = state_] { State::Run(state); });
}

IntervalTimer::~IntervalTimer() {
    {
        std::lock_guard held(state_->lock);
        state_->owner = nullptr;
    }
    Close();
}

void IntervalTimer::SetTickHandler(TickHandler handler) {
    std::lock_guard held(state_->lock);
    state_->handler = std::move(handler);
}

bool IntervalTimer::AutoReset() const {
    std::lock_guard held(state_->lock);
    return state_->autoReset;
}

void IntervalTimer::SetAutoReset(bool autoReset) {
    std::lock_guard held(state_->lock);
    state_->autoReset = autoReset;
}

bool IntervalTimer::Enabled() const {
    std::lock_guard held(state_->lock);
    return state_->enabled;
}

void IntervalTimer::SetEnabled(bool enabled) {
    std::lock_guard held(state_->lock);
    if (enabled && state_->closed) throw std::logic_error("The timer is closed.");
    // Setting the value it already has leaves a running countdown alone.
    if (state_->enabled == enabled) return;
    state_->enabled = enabled;
    state_->Rearm();
}

double IntervalTimer::Interval() const {
    std::lock_guard held(state_->lock);
    return state_->intervalMs;
}

void IntervalTimer::SetInterval(double intervalMs) {
    const double checked = CheckedInterval(intervalMs);
    std::lock_guard held(state_->lock);
    state_->intervalMs = checked;
    if (state_->enabled) state_->Rearm();
}

void IntervalTimer::Close() {
    std::thread worker;
    {
        std::lock_guard held(state_->lock);
        state_->closed = true;
        state_->enabled = false;
        state_->changed.notify_all();
        // Moving the thread out under the lock lets just one caller join it; a later Close finds
        // nothing to join. The join waits until the lock is released, because the worker needs it
        // to leave its loop.
        worker = std::move(state_->worker);
    }
    if (!worker.joinable()) return;
    // Closed from its own tick: the worker ends by itself once the handler returns.
    if (worker.get_id() == std::this_thread::get_id())
        worker.detach();
    else
        worker.join();
}

bool IntervalTimer::IsClosed() const {
    std::lock_guard held(state_->lock);
    return state_->closed;
}

} // namespace Platform
