/*
 * Carries an HTTP answer from the client's callback to the main thread. The callback stores the
 * answer and raises a flag; a system registered with the engine polls that flag each frame,
 * removes itself and calls Deliver, which publishes the response and runs the listeners. done_ and
 * listeners_ have no lock and belong to the main thread.
 */
#include "platform/net/WebRequestOperation.h"

#include "platform/engine/Engine.h"
#include "platform/engine/FramePacer.h"
#include "platform/log/Log.h"
#include "platform/net/NetServices.h"

namespace Platform::Net {

std::shared_ptr<WebRequestOperation> WebRequestOperation::Send(Engine& engine, HttpRequest request,
                                                               std::shared_ptr<HttpClient> client) {
    std::shared_ptr<WebRequestOperation> op(new WebRequestOperation());
    if (!client) client = SharedHttpClient();
    if (!client) {
        HttpResponse none;
        none.kind = HttpResultKind::ConnectionError;
        none.errorMessage = "No HTTP client is installed.";
        op->arrived_ = std::move(none);
        op->arrivedFlag_ = true;
    } else {
        client->Send(std::move(request), [op](HttpResponse response) {
            {
                std::lock_guard lock(op->mutex_);
                op->arrived_ = std::move(response);
                op->arrivedFlag_.store(true, std::memory_order_release);
            }
            FramePacer::WakeEarly();
        });
    }
    // The operation stays alive until its answer has been handed over on the main thread.
    auto id = std::make_shared<int>(0);
    *id = engine.AddSystem(SystemPhase::AfterFrameHooks, [op, id, &engine](float) {
        // Pairs with the release store: once the flag reads true, the stored answer is visible
        // here too.
        if (!op->arrivedFlag_.load(std::memory_order_acquire)) return;
        engine.RemoveSystem(*id);
        op->Deliver();
    });
    return op;
}

void WebRequestOperation::Deliver() {
    {
        std::lock_guard lock(mutex_);
        response_ = std::move(arrived_);
    }
    done_ = true;
    // With done_ already set and the list moved out, a listener that calls OnCompleted has its new
    // listener run at once, and the loop's vector stays unchanged.
    auto listeners = std::move(listeners_);
    listeners_.clear();
    for (auto& listener : listeners) {
        try {
            listener();
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
}

void WebRequestOperation::OnCompleted(std::function<void()> listener) {
    if (!listener) return;
    if (done_)
        listener();
    else
        listeners_.push_back(std::move(listener));
}

} // namespace Platform::Net
