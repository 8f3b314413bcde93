#pragma once
// A web request as the engine runs it. Started on the main thread; the exchange runs on the
// HTTP client's worker, and the operation turns done on the main thread, after the frame hooks
// of the first frame that sees the answer, where its completion listeners then run.
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/net/HttpClient.h"

namespace Platform {
class Engine;
}

namespace Platform::Net {

class WebRequestOperation : public std::enable_shared_from_this<WebRequestOperation> {
public:
    // Sends through the given client, or the shared one when none is given.
    static std::shared_ptr<WebRequestOperation> Send(Engine& engine, HttpRequest request,
                                                     std::shared_ptr<HttpClient> client = nullptr);

    bool IsDone() const { return done_; }
    // Valid once done.
    const HttpResponse& Response() const { return response_; }
    // Runs on the main thread when the operation completes; at once when it already has.
    void OnCompleted(std::function<void()> listener);

private:
    WebRequestOperation() = default;
    void Deliver();

    std::mutex mutex_;
    HttpResponse arrived_;
    std::atomic<bool> arrivedFlag_{false};
    HttpResponse response_;
    bool done_ = false;
    std::vector<std::function<void()>> listeners_;
};

} // namespace Platform::Net
