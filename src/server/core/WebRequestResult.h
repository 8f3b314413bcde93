#pragma once
// The handle every game-hub call returns. A worker signals it once the reply has been handled,
// before the callback reaches the main thread; it is never reset. Any thread may query it.
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

namespace Ostrel::GameHub {

// A manual-reset event: once set, every wait returns at once.
class ManualResetEvent {
public:
    void Set();
    bool IsSet() const;
    // False when the time ran out before the event was set.
    bool Wait(std::chrono::milliseconds timeout) const;

private:
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    bool set_ = false;
};

class WebRequestResult {
public:
    virtual ~WebRequestResult() = default;
    virtual bool IsCompleted() const { return waitHandle_.IsSet(); }
    virtual const ManualResetEvent& AsyncWaitHandle() const { return waitHandle_; }
    virtual const void* AsyncState() const { return nullptr; }
    virtual bool CompletedSynchronously() const { return false; }
    void Signal() { waitHandle_.Set(); }

private:
    ManualResetEvent waitHandle_;
};

using WebRequestResultPtr = std::shared_ptr<WebRequestResult>;

} // namespace Ostrel::GameHub
