/*
 * Runs posted tasks on worker threads that share one queue under one mutex. Post appends and wakes
 * a worker, and Work takes tasks from the front and runs them outside the lock, so a task can
 * itself post. Shutdown refuses new tasks, lets the queue drain and joins.
 */
#include "platform/net/ThreadPool.h"

#include "platform/log/Log.h"

#include <algorithm>

namespace Platform::Net {

ThreadPool::ThreadPool(std::size_t workers) : workerCount_(std::max<std::size_t>(1, workers)) {
    workers_.reserve(workerCount_);
    for (std::size_t i = 0; i < workerCount_; ++i) workers_.emplace_back([this] { Work(); });
}

ThreadPool::~ThreadPool() { Shutdown(); }

bool ThreadPool::Post(std::function<void()> task) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_) return false;
        tasks_.push_back(std::move(task));
    }
    wake_.notify_one();
    return true;
}

void ThreadPool::Shutdown() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // A second caller waits here until the first has joined every worker.
    std::call_once(joinOnce_, [this] {
        for (auto& worker : workers_)
            if (worker.joinable()) worker.join();
    });
}

void ThreadPool::Work() {
    while (true) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (tasks_.empty()) return; // stopping and drained
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        // An exception that left the thread function would end the whole process.
        try {
            if (task) task();
        } catch (const std::exception& error) {
            Log::Exception(error);
        } catch (...) {
            Log::Error("thread pool task raised a non-standard exception");
        }
    }
}

} // namespace Platform::Net
