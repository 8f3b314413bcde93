/*
 * Checks the thread pool's promises about shutdown, nested posting, failing tasks and its smallest
 * size. The tests post small counting tasks, call Shutdown, which returns after the queued work
 * has run, and then compare the count.
 */
#include "platform/log/Log.h"
#include "platform/net/ThreadPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <stdexcept>

namespace NetTest {
namespace {

using Platform::Net::ThreadPool;

TEST(ThreadPoolTest, ShutdownRunsEveryPostedTaskOnTheWorkers) {
    std::atomic<int> ran{0};
    std::mutex mutex;
    std::set<std::thread::id> threads;
    {
        ThreadPool pool(3);
        EXPECT_EQ(pool.WorkerCount(), 3u);
        // ASSERT_TRUE stops the test at the first refused post, so the later count of 500 stands
        // for 500 accepted tasks.
        for (int i = 0; i < 500; ++i)
            ASSERT_TRUE(pool.Post([&] {
                {
                    std::lock_guard lock(mutex);
                    threads.insert(std::this_thread::get_id());
                }
                ++ran;
            }));
        pool.Shutdown();
        EXPECT_EQ(ran.load(), 500);
        // A post after Shutdown is refused, and its task must not run: the count is still 500 once
        // the pool is destroyed.
        EXPECT_FALSE(pool.Post([&] { ++ran; }));
    }
    EXPECT_EQ(ran.load(), 500);
    EXPECT_EQ(threads.count(std::this_thread::get_id()), 0u);
    // At most three, not exactly three, because one quick worker may take the tasks of another.
    EXPECT_LE(threads.size(), 3u);
}

TEST(ThreadPoolTest, TasksMayPostMoreWhileRunning) {
    std::atomic<int> ran{0};
    ThreadPool pool(2);
    pool.Post([&] {
        ++ran;
        pool.Post([&] { ++ran; });
    });
    // The nested task was posted before shutdown began only if the first ran by then; wait for
    // both, bounded, before shutting down.
    for (int i = 0; i < 2000 && ran.load() < 2; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    pool.Shutdown();
    EXPECT_EQ(ran.load(), 2);
}

TEST(ThreadPoolTest, FailingTaskIsLoggedAndTheWorkerGoesOn) {
    Platform::Log::Capture log;
    std::atomic<int> ran{0};
    // With a single worker, the second task can run only if that same thread survived the
    // exception.
    ThreadPool pool(1);
    pool.Post([] { throw std::runtime_error("decode failed badly"); });
    pool.Post([&] { ++ran; });
    pool.Shutdown();
    EXPECT_EQ(ran.load(), 1);
    EXPECT_TRUE(log.Contains("decode failed badly"));
}

TEST(ThreadPoolTest, ZeroWorkersStillMakesOne) {
    std::atomic<int> ran{0};
    ThreadPool pool(0);
    pool.Post([&] { ++ran; });
    pool.Shutdown();
    EXPECT_EQ(ran.load(), 1);
}

} // namespace
} // namespace NetTest
