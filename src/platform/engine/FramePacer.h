#pragma once
// When a paced main loop runs its next frame: one frame length after the last one began, or
// sooner when another thread has handed the main thread something to do (an answer, a loaded
// bundle), so that a result does not sit out the rest of a 60th of a second. Frames never follow
// each other faster than the busy rate, so a stream of results cannot make the loop spin.
//
// Threads: WakeEarly may be called from any thread; a call from the thread that runs the loop
// wakes nothing (work it queues for itself waits for its usual frame). One pacer per process
// loop; WaitForNextFrame runs on that loop's thread only.
#include <chrono>

namespace Platform {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr double kBusyFramesPerSecond = 250;

    // A rate that is not a positive finite number throws std::invalid_argument.
    explicit FramePacer(double framesPerSecond, double busyFramesPerSecond = kBusyFramesPerSecond);

    // Call once a frame has run: sleeps until the next one is due. The frame that ran is taken
    // to have begun when the previous wait ended (or when the pacer was made).
    void WaitForNextFrame();

    // Asks a sleeping loop to run its next frame early.
    static void WakeEarly();

    // How many waits a wake ended early (for benchmarks and tests).
    long long EarlyFrames() const { return earlyFrames_; }

private:
    Clock::duration frameLength_;
    Clock::duration busyLength_;
    Clock::time_point frameStart_;
    long long earlyFrames_ = 0;
};

} // namespace Platform
