/*
 * Hands actions from producers to one consumer by swapping two lists, so the lock is held only for
 * an append or an index flip and never while an action runs.
 */
#include "framework/threading/DoubleBufferedActionQueue.h"

#include "platform/engine/FramePacer.h"

namespace Ostrel::Threading {
namespace {

// The drained list must always be emptied, so an error of the handler itself goes no further.
void ReportFailure(const DoubleBufferedActionQueue::ErrorHandler& onError, std::exception_ptr error) {
    if (!onError) return;
    try {
        onError(std::move(error));
    } catch (...) {
    }
}

} // namespace

void DoubleBufferedActionQueue::Enqueue(Action action) {
    {
        std::lock_guard guard(lock_);
        slots_[queueNum_].actions.push_back(std::move(action));
    }
    // Called after the lock is released, so a woken consumer does not find it still held.
    Platform::FramePacer::WakeEarly();
}

size_t DoubleBufferedActionQueue::Drain(const ErrorHandler& onError) {
    int k;
    {
        std::lock_guard guard(lock_);
        k = queueNum_;
        // An action must not call Drain itself: the index would flip back to the list being run,
        // and Enqueue could then grow it mid-loop.
        queueNum_ = k ^ 1;
    }
    auto& noted = slots_[k].actions;
    const size_t count = noted.size();
    for (size_t i = 0; i < count; ++i) {
        try {
            if (!noted[i]) throw std::bad_function_call();
            noted[i]();
        } catch (...) {
            ReportFailure(onError, std::current_exception());
        }
    }
    // Destroys the actions before the next flip makes this list the receiving one.
    noted.clear();
    return count;
}

int DoubleBufferedActionQueue::ReceivingIndex() const {
    std::lock_guard guard(lock_);
    return queueNum_;
}

} // namespace Ostrel::Threading
