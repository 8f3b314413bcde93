#pragma once
// Lets a routine wait on a web request operation directly:
//   co_await ExtensionMethods::GetAwaiter(operation);
// The continuation runs on the main thread, from the operation's completion.
#include <functional>
#include <memory>

#include "platform/engine/Routine.h"
#include "platform/net/WebRequestOperation.h"

namespace Ostrel::Core {

struct WebRequestAwaiter {
    std::shared_ptr<Platform::Net::WebRequestOperation> asyncOp;
    std::function<void()> continuation;

    bool IsCompleted() const { return !asyncOp || asyncOp->IsDone(); }
    void GetResult() const {}
    // Stores the continuation and subscribes a copy of this awaiter to the completion.
    void OnCompleted(std::function<void()> next);

    // Routine support: an operation already done does not suspend the routine.
    bool await_ready() const { return IsCompleted(); }
    void await_suspend(std::coroutine_handle<Platform::Routine::promise_type> handle);
    void await_resume();

private:
    std::shared_ptr<Platform::WaitAwaiter> wait_;
};

struct ExtensionMethods {
    static WebRequestAwaiter GetAwaiter(std::shared_ptr<Platform::Net::WebRequestOperation> asyncOp) {
        WebRequestAwaiter awaiter;
        awaiter.asyncOp = std::move(asyncOp);
        return awaiter;
    }
};

} // namespace Ostrel::Core
