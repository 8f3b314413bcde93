/*
 * Runs real timers with intervals of a millisecond or two and checks repeated and single ticks,
 * refused intervals, closing, and handlers that stop, delete or throw. The tests that count ticks
 * share a probe: its handler records a tick under a mutex and signals a condition variable, and
 * the test thread blocks on that variable until enough ticks have come.
 */
#include "platform/engine/IntervalTimer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace Platform {
namespace {

using namespace std::chrono_literals;

// Counts ticks and the thread they ran on; waits are bounded so a dead timer fails the test.
struct TickProbe {
    std::mutex lock;
    std::condition_variable changed;
    int ticks = 0;
    std::thread::id thread;
    IntervalTimer* sender = nullptr;

    IntervalTimer::TickHandler Handler() {
        return [this](IntervalTimer& from, IntervalTimer::TimePoint) {
            std::lock_guard held(lock);
            ++ticks;
            thread = std::this_thread::get_id();
            sender = &from;
            changed.notify_all();
        };
    }
    bool WaitFor(int count) {
        // The predicate is tested before the first sleep, so ticks that came earlier count as
        // well. It asks for at least the count, because a fast timer may tick again before this
        // thread wakes. After five seconds without enough ticks the result is false.
        std::unique_lock held(lock);
        return changed.wait_for(held, 5s, [&] { return ticks >= count; });
    }
    int Ticks() {
        std::lock_guard held(lock);
        return ticks;
    }
};

TEST(IntervalTimerTest, TicksRepeatedlyOnItsOwnThreadUntilStopped) {
    TickProbe probe;
    IntervalTimer timer(2);
    timer.SetTickHandler(probe.Handler());
    EXPECT_FALSE(timer.Enabled());
    timer.Start();
    ASSERT_TRUE(probe.WaitFor(3));
    timer.Stop();
    EXPECT_FALSE(timer.Enabled());
    // The probe's fields are written on the timer's thread under this mutex, so they are read
    // under it too.
    std::lock_guard held(probe.lock);
    EXPECT_NE(probe.thread, std::this_thread::get_id());
    EXPECT_EQ(probe.sender, &timer);
}

TEST(IntervalTimerTest, WithoutAutoResetItTicksOnceAndSwitchesItselfOff) {
    TickProbe probe;
    IntervalTimer timer(1);
    timer.SetAutoReset(false);
    timer.SetTickHandler(probe.Handler());
    timer.Start();
    ASSERT_TRUE(probe.WaitFor(1));
    // The flag drops before the handler runs, so it is already off here.
    EXPECT_FALSE(timer.Enabled());
    // A timer that has switched itself off can be started again. The probe's count goes on from 1,
    // hence the wait for 2.
    timer.Start();
    ASSERT_TRUE(probe.WaitFor(2));
}

TEST(IntervalTimerTest, RejectsIntervalsThatAreNotPositive) {
    // Infinity passes a plain "greater than zero" check, and NaN compares false with every number,
    // so "bad <= 0" alone would let both through.
    for (double bad : {0.0, -5.0, std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        EXPECT_THROW(IntervalTimer{bad}, std::invalid_argument) << bad;
        IntervalTimer timer;
        EXPECT_THROW(timer.SetInterval(bad), std::invalid_argument) << bad;
        EXPECT_EQ(timer.Interval(), IntervalTimer::DefaultIntervalMs);
    }
}

TEST(IntervalTimerTest, AClosedTimerStaysOffAndCannotBeStarted) {
    IntervalTimer timer(1);
    timer.Start();
    timer.Close();
    EXPECT_TRUE(timer.IsClosed());
    EXPECT_FALSE(timer.Enabled());
    EXPECT_THROW(timer.Start(), std::logic_error);
    timer.Close(); // twice is harmless
}

TEST(IntervalTimerTest, AHandlerMayStopCloseOrDestroyItsTimer) {
    std::mutex lock;
    std::condition_variable done;
    bool closed = false;
    auto* timer = new IntervalTimer(1);
    timer->SetTickHandler([&](IntervalTimer& self, IntervalTimer::TimePoint) {
        self.Stop();
        // The destructor runs inside the tick here, so it must not wait for the handler to return.
        delete &self;
        std::lock_guard held(lock);
        closed = true;
        done.notify_all();
    });
    timer->Start();
    std::unique_lock held(lock);
    EXPECT_TRUE(done.wait_for(held, 5s, [&] { return closed; }));
}

TEST(IntervalTimerTest, AThrowingHandlerDoesNotEndTheTimer) {
    TickProbe probe;
    IntervalTimer timer(1);
    auto record = probe.Handler();
    timer.SetTickHandler([&](IntervalTimer& from, IntervalTimer::TimePoint at) {
        // Recorded before the throw, so a count of 2 means that the timer ticked again after the
        // first exception.
        record(from, at);
        throw std::runtime_error("handler failed");
    });
    timer.Start();
    EXPECT_TRUE(probe.WaitFor(2));
}

} // namespace
} // namespace Platform
