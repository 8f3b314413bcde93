/*
 * These tests check that queued actions run in order on the thread that calls Drain, and that each
 * action runs once. Enqueue may be called from other threads or from inside a running action; such
 * additions wait for the following drain. A failing action goes to the handler passed to Drain and
 * does not stop the ones behind it. The threaded tests use futures and deadlines so that a broken
 * queue makes them fail instead of hang.
 */
#include "framework/threading/DoubleBufferedActionQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Ostrel::Threading {
namespace {

using namespace std::chrono_literals;

// Collects the text of each reported failure. The handler captures this, so the object has to
// outlive every Drain that uses the handler.
struct Errors {
    std::vector<std::string> messages;
    DoubleBufferedActionQueue::ErrorHandler Handler() {
        return [this](std::exception_ptr e) {
            // An exception_ptr cannot be inspected directly; rethrowing it is how the message is
            // reached. A type not derived from std::exception would leave the handler.
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& x) {
                messages.push_back(x.what());
            }
        };
    }
};

TEST(DoubleBufferedActionQueueTest, AFailingOrMissingActionIsReportedAndTheRestStillRun) {
    DoubleBufferedActionQueue queue;
    Errors errors;
    std::vector<int> ran;
    queue.Enqueue([&] { ran.push_back(1); });
    queue.Enqueue([] { throw std::runtime_error("second failed"); });
    queue.Enqueue(Action());
    queue.Enqueue([&] { ran.push_back(4); });
    // The count covers all four actions taken from the queue, including the one that threw and the
    // empty one.
    EXPECT_EQ(queue.Drain(errors.Handler()), 4u);
    EXPECT_EQ(ran, (std::vector<int>{1, 4}));
    ASSERT_EQ(errors.messages.size(), 2u);
    EXPECT_EQ(errors.messages[0], "second failed");
    // The drained list was emptied: nothing runs twice.
    EXPECT_EQ(queue.Drain(errors.Handler()), 0u);
    EXPECT_EQ(queue.Drain(errors.Handler()), 0u);
    EXPECT_EQ(ran.size(), 2u);
}

// The handler's own exception must not leave Drain or skip the second action, hence two runs. The
// later drains with a null handler find nothing left to repeat.
TEST(DoubleBufferedActionQueueTest, AThrowingErrorHandlerStillLeavesTheListEmpty) {
    DoubleBufferedActionQueue queue;
    int runs = 0;
    queue.Enqueue([&] {
        ++runs;
        throw std::runtime_error("x");
    });
    queue.Enqueue([&] { ++runs; });
    queue.Drain([](std::exception_ptr) { throw std::logic_error("handler"); });
    EXPECT_EQ(runs, 2);
    queue.Drain(nullptr);
    queue.Drain(nullptr);
    EXPECT_EQ(runs, 2);
}

// An action queued by a running action, and one queued by another thread during the drain, both
// wait for the next drain, in the order they were queued.
TEST(DoubleBufferedActionQueueTest, WhatIsQueuedDuringADrainRunsInTheNextOneInOrder) {
    DoubleBufferedActionQueue queue;
    std::vector<std::string> ran;
    // Two one-shot signals fix the interleaving: draining tells the worker that the first action
    // is running, and workerQueued tells that action that the worker has finished its Enqueue.
    std::promise<void> draining, workerQueued;
    auto workerDone = workerQueued.get_future();
    std::thread worker([&, started = draining.get_future()]() mutable {
        if (started.wait_for(10s) != std::future_status::ready) return;
        queue.Enqueue([&] { ran.push_back("from worker"); });
        workerQueued.set_value();
    });
    queue.Enqueue([&] {
        ran.push_back("first");
        // Queued before draining is signalled, so it is certain to precede the worker's action in
        // the next drain.
        queue.Enqueue([&] { ran.push_back("from action"); });
        draining.set_value();
        // Waiting inside the action proves that Enqueue does not block while actions run. If it
        // did, the worker could not signal and this would time out after ten seconds.
        ASSERT_EQ(workerDone.wait_for(10s), std::future_status::ready);
    });
    queue.Enqueue([&] { ran.push_back("second"); });
    queue.Drain(nullptr);
    worker.join();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    queue.Drain(nullptr);
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second", "from action", "from worker"}));
}

TEST(DoubleBufferedActionQueueTest, ManyProducersLoseNothingAndKeepEachProducersOrder) {
    constexpr int kProducers = 4;
    constexpr int kEach = 5000;
    DoubleBufferedActionQueue queue;
    std::vector<std::vector<int>> seen(kProducers);
    // Actions run only on the draining thread, so the vectors in seen need no lock, although their
    // numbers come from four producers.
    std::atomic<int> total{0};
    std::vector<std::thread> producers;
    for (int p = 0; p < kProducers; ++p)
        producers.emplace_back([&, p] {
            for (int i = 0; i < kEach; ++i)
                queue.Enqueue([&, p, i] {
                    seen[p].push_back(i);
                    ++total;
                });
        });
    // Draining overlaps with the producers until all 4 * 5000 = 20000 actions have run, or until
    // time is up if some are lost.
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while (total < kProducers * kEach && std::chrono::steady_clock::now() < deadline) queue.Drain(nullptr);
    for (auto& t : producers) t.join();
    // After the joins nothing more can be queued, so this drain collects whatever the loop left
    // behind.
    queue.Drain(nullptr);
    ASSERT_EQ(total.load(), kProducers * kEach);
    for (int p = 0; p < kProducers; ++p) {
        ASSERT_EQ(seen[p].size(), static_cast<size_t>(kEach));
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[p][i], i);
    }
}

} // namespace
} // namespace Ostrel::Threading
