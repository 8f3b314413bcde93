/*
 * A one-way latch: a flag under a mutex, with a condition variable to wake the waiting threads.
 */
#include "server/core/WebRequestResult.h"

namespace Ostrel::GameHub {

void ManualResetEvent::Set() {
    {
        std::lock_guard lock(mutex_);
        set_ = true;
    }
    // Notifying after the lock is released spares woken threads from blocking on it.
    changed_.notify_all();
}

bool ManualResetEvent::IsSet() const {
    std::lock_guard lock(mutex_);
    return set_;
}

bool ManualResetEvent::Wait(std::chrono::milliseconds timeout) const {
    std::unique_lock lock(mutex_);
    // The predicate ignores spurious wakeups and returns at once if the flag was set earlier.
    return changed_.wait_for(lock, timeout, [this] { return set_; });
}

} // namespace Ostrel::GameHub
