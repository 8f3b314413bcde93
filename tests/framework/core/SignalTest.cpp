/*
 * Checks a list of subscribers that is called in order of registration and may be changed while it
 * is being raised. The first test uses one thread and exact call lists, the second sets adding,
 * removing and raising against each other on several threads.
 */
#include "framework/core/Signal.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace Ostrel::Core {
namespace {

struct Counter {
    std::vector<int> seen;
    void On(int v) { seen.push_back(v); }
    void Twice(int v) { seen.push_back(2 * v); }
};

TEST(SignalTest, RaisesInOrderAndRemovesTheLastEqualRegistration) {
    Signal<int> signal;
    Counter c;
    signal.Add({&c, &Counter::On});
    signal.Add({&c, &Counter::Twice});
    signal.Add({&c, &Counter::On});
    // An empty delegate is ignored, so the count stays at three.
    signal.Add({});
    EXPECT_EQ(signal.Count(), 3u);
    signal.Remove({&c, &Counter::On});
    signal.Raise(5);
    // Removing the first equal entry instead would give 10, 5.
    EXPECT_EQ(c.seen, (std::vector<int>{5, 10}));
    signal.Remove({&c, &Counter::Twice});
    signal.Remove({&c, &Counter::On});
    EXPECT_FALSE(signal.HasSubscribers());
}

TEST(SignalTest, SubscribersMayChangeFromManyThreadsWhileItIsRaised) {
    Signal<int> signal;
    std::atomic<int> calls{0};
    Delegate<void(int)> keeper([&](int) { ++calls; });
    signal.Add(keeper);
    std::atomic<bool> stop{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 500; ++i) {
                Delegate<void(int)> d([&](int) { ++calls; });
                signal.Add(d);
                signal.Remove(d);
            }
        });
    std::thread raiser([&] {
        while (!stop) signal.Raise(1);
    });
    for (auto& t : threads) t.join();
    // Set only after the four changing threads have finished, so raising goes on through all their
    // changes.
    stop = true;
    raiser.join();
    EXPECT_EQ(signal.Count(), 1u);
    // The raiser made an unknown number of calls, so counting starts afresh.
    calls = 0;
    signal.Raise(1);
    EXPECT_EQ(calls.load(), 1);
}

} // namespace
} // namespace Ostrel::Core
