#pragma once
// Stepwise routines: C++20 coroutines owned by a component and resumed by the engine's frame
// loop on the main thread. A routine stops when its owner's object is deactivated or destroyed;
// an error inside a routine ends that routine (and any routine waiting for it) and is logged.
//
//   Routine Blink() { while (true) { co_await Wait::Seconds(0.5f); Toggle(); } }
//   RoutineHandle h = StartRoutine(Blink());
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/engine/Weak.h"

namespace Platform {

class Component;
class Engine;
class Routine;

enum class WaitKind { None, NextFrame, Seconds, RealSeconds, Until, EndOfFrame, Routine };

// The engine's record of one started routine.
class RoutineState {
public:
    ~RoutineState();
    bool IsRunning() const { return !finished_; }

private:
    friend class Engine;
    friend class Routine;
    friend class RoutineHandle;
    friend struct WaitAwaiter;
    friend struct RoutineAwaiter;

    std::coroutine_handle<> handle_;
    std::weak_ptr<RoutineState> self_;
    Engine* engine_ = nullptr;
    Weak<Component> owner_;
    // For log lines only: the name is made when one is written, not for every routine started.
    const std::type_info* ownerType_ = nullptr;
    std::string OwnerName() const;
    WaitKind kind_ = WaitKind::None;
    double until_ = 0;
    long long tick_ = 0;
    std::function<bool()> predicate_;
    std::vector<std::weak_ptr<RoutineState>> waiters_;
    std::exception_ptr pendingError_;
    bool resuming_ = false;
    bool finished_ = false;
    bool stopRequested_ = false;
    bool failed_ = false;
};

// A started routine, as the starter sees it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::shared_ptr<RoutineState> state) : state_(std::move(state)) {}
    bool IsRunning() const { return state_ && state_->IsRunning(); }
    // True when the routine ended through an error.
    bool Failed() const { return state_ && state_->failed_; }
    void Stop();
    const std::shared_ptr<RoutineState>& State() const { return state_; }

private:
    std::shared_ptr<RoutineState> state_;
};

// The return type of every routine function. Not started until handed to StartRoutine, or
// awaited by another routine (which then runs it as a child and waits for its end).
class Routine {
public:
    struct promise_type {
        RoutineState* state = nullptr;
        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };

    Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Routine& operator=(Routine&& other) noexcept;
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine();

    // Hands the coroutine over to the engine.
    std::coroutine_handle<promise_type> Release();

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> handle_;
};

struct WaitAwaiter {
    WaitKind kind;
    double amount = 0;
    std::function<bool()> predicate;
    RoutineState* state = nullptr;

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume();
};

struct RoutineAwaiter {
    std::optional<Routine> child;
    RoutineHandle awaited;
    RoutineState* state = nullptr;

    bool await_ready() const noexcept { return !child && !awaited.IsRunning(); }
    bool await_suspend(std::coroutine_handle<Routine::promise_type> h);
    void await_resume();
};

namespace Wait {
// Scaled game seconds, as frame time passes.
WaitAwaiter Seconds(double seconds);
// Real seconds, unaffected by the time scale.
WaitAwaiter RealSeconds(double seconds);
WaitAwaiter NextFrame();
// The end of the current frame (after every routine of the frame has run).
WaitAwaiter EndOfFrame();
// Checked once per frame in the routine phase.
//
// GCC 12 destroys a closure made inside a co_await expression twice, so a predicate that owns
// what it captures (a shared_ptr, a string) must be named before it is awaited:
//   auto ready = [op] { return op->IsDone(); };
//   co_await Wait::Until(ready);
template <class Predicate>
WaitAwaiter Until(Predicate&& predicate) {
    static_assert(std::is_lvalue_reference_v<Predicate> ||
                      std::is_trivially_destructible_v<std::remove_cvref_t<Predicate>>,
                  "name a predicate with owning captures before awaiting it (see Wait::Until)");
    return WaitAwaiter{WaitKind::Until, 0, std::function<bool()>(std::forward<Predicate>(predicate))};
}
// Another routine that was started elsewhere.
RoutineAwaiter For(RoutineHandle handle);
} // namespace Wait

// Awaiting a routine object runs it as a child under the same owner.
RoutineAwaiter operator co_await(Routine&& child);
RoutineAwaiter operator co_await(RoutineHandle handle);

} // namespace Platform
