/*
 * Lets a web request's completion resume either a stored callback or a suspended routine.
 */
#include "framework/core/WebRequestAwaiter.h"

namespace Ostrel::Core {

void WebRequestAwaiter::OnCompleted(std::function<void()> next) {
    continuation = std::move(next);
    if (!asyncOp) return;
    // The lambda's copy keeps the continuation and operation available even if this awaiter is
    // gone by then.
    WebRequestAwaiter copy = *this;
    asyncOp->OnCompleted([copy] {
        if (copy.continuation) copy.continuation();
    });
}

void WebRequestAwaiter::await_suspend(std::coroutine_handle<Platform::Routine::promise_type> handle) {
    auto op = asyncOp;
    auto done = [op] { return op->IsDone(); };
    wait_ = std::make_shared<Platform::WaitAwaiter>(Platform::Wait::Until(done));
    wait_->await_suspend(handle);
}

void WebRequestAwaiter::await_resume() {
    // Null when await_ready was true and nothing suspended.
    if (wait_) wait_->await_resume();
}

} // namespace Ostrel::Core
