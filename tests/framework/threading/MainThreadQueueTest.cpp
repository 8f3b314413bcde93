/*
 * Checks that actions queued from a worker thread wait until the engine runs frames, that they
 * survive a scene change, and that failures end up in the log. The queue lives on a game object
 * made by Create, and the fixture's Frames call is what drives it.
 */
#include "framework/threading/MainThreadQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <stdexcept>
#include <thread>

#include "platform/engine/GameObject.h"
#include "platform/log/Log.h"
#include "support/EngineFixture.h"

namespace Ostrel::Threading {
namespace {

class MainThreadQueueTest : public TestSupport::EngineFixture {};

TEST_F(MainThreadQueueTest, RunsWorkerActionsInTheFrameAndLogsFailures) {
    engine.RegisterScene(0, "A", [] {});
    engine.RegisterScene(1, "B", [] {});
    engine.LoadScene(0);
    Frames(1);
    auto* queue = MainThreadQueue::Create();
    EXPECT_EQ(queue->Object().Name(), "MainThreadQueue");
    Platform::Log::Capture log;
    std::atomic<int> ran{0};
    std::thread worker([&] {
        queue->QueueAction([&] { ++ran; });
        queue->QueueAction([] { throw std::runtime_error("worker action failed"); });
        queue->QueueAction(Action());
        queue->QueueAction([&] { ++ran; });
    });
    worker.join();
    // The worker has already been joined, so a count of zero shows that queueing alone runs
    // nothing.
    EXPECT_EQ(ran.load(), 0);
    engine.LoadScene(1); // the queue persists across the load
    Frames(2);
    EXPECT_EQ(ran.load(), 2);
    // Two entries are expected: one for the thrown error and one for the empty Action. Neither
    // prevents the last action from running.
    EXPECT_EQ(log.Messages(Platform::Log::Level::Exception).size(), 2u);
    EXPECT_TRUE(log.Contains(Platform::Log::Level::Exception, "worker action failed"));
}

} // namespace
} // namespace Ostrel::Threading
