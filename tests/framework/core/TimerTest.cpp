/*
 * Checks a timer that calls its handlers on a thread of its own. Handlers write to a shared,
 * locked journal, and the test waits there for a number of calls instead of sleeping for a fixed
 * time. Handlers are also added and removed while the timer ticks, both from outside and by a
 * handler itself.
 */
#include "framework/core/Timer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace Ostrel::Core {
namespace {

using namespace std::chrono_literals;

// Journal of handler calls, shared with the timer thread.
struct Journal {
    // Guards the calls and the last signal time, which the timer thread writes.
    std::mutex lock;
    std::condition_variable changed;
    std::vector<std::string> calls;
    std::chrono::system_clock::time_point lastSignal;

    void Add(std::string call, const ElapsedEventArgs& args) {
        std::lock_guard held(lock);
        calls.push_back(std::move(call));
        lastSignal = args.SignalTime;
        changed.notify_all();
    }
    // Returns false if the calls have not come within five seconds. It accepts more than asked
    // for, since a repeating timer may have ticked again by then.
    bool WaitFor(size_t count) {
        std::unique_lock held(lock);
        return changed.wait_for(held, 5s, [&] { return calls.size() >= count; });
    }
    // Copies the list under the lock, so the caller can examine it while the timer goes on adding.
    std::vector<std::string> Calls() {
        std::lock_guard held(lock);
        return calls;
    }
};

struct Listener {
    Journal* journal;
    std::string name;
    void OnElapsed(Timer::Sender&, const ElapsedEventArgs& args) { journal->Add(name, args); }
};

TEST(TimerTest, SettingsReachThePlatformTimer) {
    Timer timer(250);
    EXPECT_EQ(timer.Interval(), 250);
    EXPECT_TRUE(timer.AutoReset());
    EXPECT_FALSE(timer.Enabled());
    timer.SetAutoReset(false);
    timer.SetInterval(40);
    timer.SetEnabled(true);
    EXPECT_FALSE(timer.AutoReset());
    EXPECT_EQ(timer.Interval(), 40);
    EXPECT_TRUE(timer.Enabled());
    timer.Stop();
    EXPECT_FALSE(timer.Enabled());
    // A timer made without an interval takes the platform's default.
    EXPECT_EQ(Timer().Interval(), Platform::IntervalTimer::DefaultIntervalMs);
}

TEST(TimerTest, HandlersRunInOrderAndARemovedOneNoLonger) {
    Journal journal;
    Listener first{&journal, "first"}, second{&journal, "second"};
    const auto before = std::chrono::system_clock::now();
    Timer timer(1);
    // Each Start now gives a single tick, which makes the exact lists below possible: two calls
    // from the first, then one more after a handler is removed.
    timer.SetAutoReset(false);
    timer.AddElapsed({&first, &Listener::OnElapsed});
    timer.AddElapsed({&second, &Listener::OnElapsed});
    timer.Start();
    ASSERT_TRUE(journal.WaitFor(2));
    EXPECT_EQ(journal.Calls(), (std::vector<std::string>{"first", "second"}));
    EXPECT_GE(journal.lastSignal, before);

    timer.RemoveElapsed({&first, &Listener::OnElapsed});
    EXPECT_EQ(timer.ElapsedHandlerCount(), 1u);
    timer.Start();
    ASSERT_TRUE(journal.WaitFor(3));
    EXPECT_EQ(journal.Calls(), (std::vector<std::string>{"first", "second", "second"}));
}

// Handlers come and go on the main thread while the timer ticks on its own (ThreadSanitizer
// watches this one).
TEST(TimerTest, HandlersMayBeAddedAndRemovedWhileTicking) {
    Journal journal;
    Listener steady{&journal, "steady"};
    std::atomic<int> churnCalls{0};
    Timer timer(1);
    timer.AddElapsed({&steady, &Listener::OnElapsed});
    timer.Start();
    // Each round adds a new handler and removes it again. It may or may not catch a tick, so its
    // calls are not checked, only that the steady handler keeps running and is the one left.
    for (int i = 0; i < 200; ++i) {
        Timer::ElapsedEventHandler churn([&](Timer::Sender&, const ElapsedEventArgs&) { ++churnCalls; });
        timer.AddElapsed(churn);
        std::this_thread::yield();
        timer.RemoveElapsed(churn);
    }
    ASSERT_TRUE(journal.WaitFor(3));
    timer.Close();
    EXPECT_EQ(timer.ElapsedHandlerCount(), 1u);
}

TEST(TimerTest, AHandlerMayRemoveItselfDuringATick) {
    Journal journal;
    Timer timer(1);
    // Declared empty first, because the handler refers to this variable in order to remove itself.
    Timer::ElapsedEventHandler once;
    once = Timer::ElapsedEventHandler([&](Timer::Sender&, const ElapsedEventArgs& args) {
        timer.RemoveElapsed(once);
        journal.Add("once", args);
    });
    Listener steady{&journal, "steady"};
    timer.AddElapsed(once);
    timer.AddElapsed({&steady, &Listener::OnElapsed});
    timer.Start();
    // Four calls need a third tick: once and steady in the first, then steady alone in the next
    // two. A handler that was not removed would have shown up twice by then.
    ASSERT_TRUE(journal.WaitFor(4));
    // Closed before the test ends, because once and steady are declared after the timer and so are
    // destroyed before it.
    timer.Close();
    auto calls = journal.Calls();
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "once"), 1);
}

} // namespace
} // namespace Ostrel::Core
