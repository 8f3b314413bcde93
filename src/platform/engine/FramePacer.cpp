#include "platform/engine/FramePacer.h"

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace Platform {
namespace {

struct WakeSignal {
    std::mutex mutex;
    std::condition_variable changed;
    // Set by a wake; a wake that finds it set costs one load, so many producers do not queue on
    // the mutex.
    std::atomic<bool> pending{false};
    // The loop's thread, so that work it queues for itself does not shorten its own frame.
    std::atomic<std::thread::id> sleeper{};
};

// Never destroyed: a worker may still queue something while the process exits.
WakeSignal& Signal() {
    static auto* signal = new WakeSignal;
    return *signal;
}

FramePacer::Clock::duration LengthOf(double framesPerSecond) {
    if (!std::isfinite(framesPerSecond) || framesPerSecond <= 0)
        throw std::invalid_argument("frames per second must be a positive number");
    return std::chrono::duration_cast<FramePacer::Clock::duration>(std::chrono::duration<double>(1.0 / framesPerSecond));
}

} // namespace

FramePacer::FramePacer(double framesPerSecond, double busyFramesPerSecond)
    : frameLength_(LengthOf(framesPerSecond)), busyLength_(LengthOf(busyFramesPerSecond)), frameStart_(Clock::now()) {
    if (busyLength_ > frameLength_) busyLength_ = frameLength_;
}

void FramePacer::WakeEarly() {
    auto& signal = Signal();
    if (signal.pending.load(std::memory_order_acquire)) return;
    if (signal.sleeper.load(std::memory_order_relaxed) == std::this_thread::get_id()) return;
    if (signal.pending.exchange(true, std::memory_order_acq_rel)) return;
    // Taking the lock once after the change means a waiter is either still before its check
    // (it sees the flag) or already waiting (it gets the notice).
    { std::lock_guard lock(signal.mutex); }
    signal.changed.notify_one();
}

void FramePacer::WaitForNextFrame() {
    auto& signal = Signal();
    signal.sleeper.store(std::this_thread::get_id(), std::memory_order_relaxed);
    const auto due = frameStart_ + frameLength_;
    const auto earliest = frameStart_ + busyLength_;
    // The busy gap first: whatever arrives meanwhile is taken by the frame that follows it.
    if (Clock::now() < earliest) std::this_thread::sleep_until(earliest);
    bool woken = false;
    {
        std::unique_lock lock(signal.mutex);
        woken = signal.changed.wait_until(lock, due, [&] { return signal.pending.load(std::memory_order_acquire); });
        signal.pending.store(false, std::memory_order_release);
    }
    if (woken && Clock::now() < due) ++earlyFrames_;
    // A slow frame does not make the next ones rush.
    frameStart_ = Clock::now();
}

} // namespace Platform
