#pragma once
// A fixed set of worker threads running posted tasks in posting order (several at once).
// Threads: each task runs on one of the pool's workers. Post may be called from any thread,
// including a task. A task must not shut down or destroy its own pool.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform::Net {

class ThreadPool {
public:
    explicit ThreadPool(std::size_t workers);
    ~ThreadPool();
    ThreadPool(const ThreadPool&) = delete;
    ThreadPool& operator=(const ThreadPool&) = delete;

    // False once shutdown has begun; the task is then not run.
    bool Post(std::function<void()> task);

    // Runs every task posted before it, then joins the workers. Safe to call more than once.
    void Shutdown();

    std::size_t WorkerCount() const { return workerCount_; }

private:
    void Work();

    std::size_t workerCount_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> tasks_; // guarded by mutex_
    bool stopping_ = false;                   // guarded by mutex_
    std::vector<std::thread> workers_;
    std::once_flag joinOnce_;
};

} // namespace Platform::Net
