/*
 * Records callback values and the threads that delivered them under one mutex, and wakes waiting
 * tests through a condition variable.
 */
#pragma once
// Collects what callbacks receive, from any thread, and lets a test wait for them, bounded.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace TestSupport {

template <class Value>
class CallbackProbe {
public:
    // The returned function holds a pointer to this probe, so the probe must outlive every
    // possible call.
    std::function<void(Value)> Callback() {
        return [this](Value value) {
            std::lock_guard lock(mutex_);
            values_.push_back(std::move(value));
            // Stored under the same lock as the value, so equal indexes in Responses() and
            // Threads() describe one call.
            threads_.push_back(std::this_thread::get_id());
            changed_.notify_all();
        };
    }

    // The count is a total since construction, not new arrivals; false means the limit passed
    // first.
    bool WaitFor(std::size_t count, std::chrono::seconds limit = std::chrono::seconds(20)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return values_.size() >= count; });
    }

    std::size_t Count() const {
        std::lock_guard lock(mutex_);
        return values_.size();
    }

    std::vector<Value> Responses() const {
        std::lock_guard lock(mutex_);
        return values_;
    }

    std::vector<std::thread::id> Threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Value> values_;
    std::vector<std::thread::id> threads_;
};

} // namespace TestSupport
