/*
 * Lets a routine suspend by writing what it waits for into its RoutineState, and throws a stored
 * error into it when it resumes. Both awaiters reach that record through the promise, so the
 * promise's state and the record's engine_ must be set before the body first runs; the initial
 * suspend leaves room for that. A coroutine frame has one owner at a time: a Routine destroys it
 * unless Release has given it up.
 */
#include "platform/engine/Routine.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"

#include <utility>

namespace Platform {

RoutineState::~RoutineState() {
    if (handle_) handle_.destroy();
}

std::string RoutineState::OwnerName() const {
    if (auto* owner = owner_.Get()) return owner->Object().Path() + " " + owner->TypeName();
    return "a destroyed " + (ownerType_ ? SimpleTypeName(*ownerType_) : std::string("component"));
}

void RoutineHandle::Stop() {
    if (state_ && state_->engine_) state_->engine_->StopRoutine(state_);
}

void Routine::promise_type::unhandled_exception() {
    // Kept instead of rethrown, so the error does not escape into the code that resumed the
    // coroutine.
    if (state) state->pendingError_ = std::current_exception();
}

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = other.handle_;
        // Without this, both objects would destroy the same frame.
        other.handle_ = {};
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

std::coroutine_handle<Routine::promise_type> Routine::Release() {
    auto h = handle_;
    handle_ = {};
    return h;
}

void WaitAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    state = h.promise().state;
    Engine& engine = *state->engine_;
    state->kind_ = kind;
    state->tick_ = engine.tick_;
    state->predicate_ = std::move(predicate);
    switch (kind) {
    case WaitKind::Seconds: state->until_ = engine.TimeSinceStart() + amount; break;
    case WaitKind::RealSeconds: state->until_ = engine.RealTimeSinceStart() + amount; break;
    default: state->until_ = static_cast<double>(engine.FrameCount()); break;
    }
}

void WaitAwaiter::await_resume() {
    // The exchange empties the slot before throwing, so a routine that catches the error does not
    // meet it again at its next wait.
    if (state && state->pendingError_) std::rethrow_exception(std::exchange(state->pendingError_, nullptr));
}

bool RoutineAwaiter::await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    state = h.promise().state;
    Engine& engine = *state->engine_;
    if (child) {
        Component* owner = state->owner_.Get();
        if (!owner) return false;
        awaited = engine.StartRoutine(*owner, std::move(*child));
        child.reset();
    }
    // The child may already be over here. Returning false resumes the caller at once, and
    // await_resume then throws the copied error.
    if (!awaited.IsRunning()) {
        if (awaited.State() && awaited.State()->failed_) state->pendingError_ = awaited.State()->pendingError_;
        return false;
    }
    state->kind_ = WaitKind::Routine;
    // A weak entry, so being listed as a waiter does not keep a routine's record alive.
    awaited.State()->waiters_.push_back(state->self_);
    return true;
}

void RoutineAwaiter::await_resume() {
    if (state && state->pendingError_) std::rethrow_exception(std::exchange(state->pendingError_, nullptr));
}

namespace Wait {
WaitAwaiter Seconds(double seconds) { return {WaitKind::Seconds, seconds, {}}; }
WaitAwaiter RealSeconds(double seconds) { return {WaitKind::RealSeconds, seconds, {}}; }
WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0, {}}; }
WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0, {}}; }
RoutineAwaiter For(RoutineHandle handle) { return RoutineAwaiter{std::nullopt, std::move(handle)}; }
} // namespace Wait

RoutineAwaiter operator co_await(Routine&& child) { return RoutineAwaiter{std::move(child), {}}; }
RoutineAwaiter operator co_await(RoutineHandle handle) { return Wait::For(std::move(handle)); }

} // namespace Platform
