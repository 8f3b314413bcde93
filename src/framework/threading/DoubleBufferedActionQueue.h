#pragma once
// Two first-in-first-out lists of actions and the index of the one that receives, under one
// lock. Enqueue may be called from any thread; from another thread it wakes a paced main loop
// early (FramePacer). Drain runs on the consuming (main) thread only: it flips the index under
// the lock and runs the noted list without it, so an action may queue more (it runs in the next
// drain) without deadlock. Producers only ever touch the receiving
// list, so the drained list belongs to the consumer alone.
#include <array>
#include <functional>
#include <mutex>
#include <vector>

#include "framework/threading/Action.h"

namespace Ostrel::Threading {

class DoubleBufferedActionQueue {
public:
    // Called for each action that fails (a missing action counts); the drain then goes on.
    using ErrorHandler = std::function<void(std::exception_ptr)>;

    DoubleBufferedActionQueue() = default;
    DoubleBufferedActionQueue(const DoubleBufferedActionQueue&) = delete;
    DoubleBufferedActionQueue& operator=(const DoubleBufferedActionQueue&) = delete;

    // A missing action is appended like any other and reported when its turn comes.
    void Enqueue(Action action);

    // Returns the number of actions run (failed ones included).
    size_t Drain(const ErrorHandler& onError);

    // The index of the list that receives now (0 or 1).
    int ReceivingIndex() const;

private:
    // Each list on its own cache line, apart from the lock and the index, so producers filling
    // one list do not disturb the consumer running the other.
    struct alignas(64) Slot {
        std::vector<Action> actions;
    };

    alignas(64) mutable std::mutex lock_;
    int queueNum_ = 0;
    // Kept between drains so a frame's drain costs no allocation once the lists have grown.
    std::array<Slot, 2> slots_;
};

} // namespace Ostrel::Threading
