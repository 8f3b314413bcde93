#pragma once
// Collects HTTP completions from any thread and lets a test wait for them, bounded.
#include "platform/net/HttpClient.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace NetTest {

class CompletionProbe {
public:
    Platform::Net::HttpCompletion Callback() {
        return [this](Platform::Net::HttpResponse response) {
            std::lock_guard lock(mutex_);
            responses_.push_back(std::move(response));
            threads_.push_back(std::this_thread::get_id());
            changed_.notify_all();
        };
    }

    bool WaitFor(std::size_t count, std::chrono::seconds limit = std::chrono::seconds(20)) {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, limit, [&] { return responses_.size() >= count; });
    }

    std::size_t Count() const {
        std::lock_guard lock(mutex_);
        return responses_.size();
    }

    std::vector<Platform::Net::HttpResponse> Responses() const {
        std::lock_guard lock(mutex_);
        return responses_;
    }

    std::vector<std::thread::id> Threads() const {
        std::lock_guard lock(mutex_);
        return threads_;
    }

private:
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Platform::Net::HttpResponse> responses_;
    std::vector<std::thread::id> threads_;
};

} // namespace NetTest
