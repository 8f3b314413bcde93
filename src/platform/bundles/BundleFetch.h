#pragma once
// The off-main-thread half of the bundle downloader: a cache probe, a request, and the hand-over
// that carries each result to the main thread. Private to platform/bundles.
// Threads: Probe and the reading of an answer run on the runner; a request's answered callback
// runs on the HTTP client's worker; the hand-over is taken on the main thread.
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>

#include "platform/bundles/BundleDownloader.h"

namespace Platform::Bundles {

class ResultHandover {
public:
    void Put(const Hash128& key, BundleLoad load);
    std::deque<std::pair<Hash128, BundleLoad>> TakeAll();
    // Set when the downloader goes: work not yet started is then dropped.
    void Close() { closed_ = true; }
    bool Closed() const { return closed_; }

private:
    std::mutex mutex_;
    std::deque<std::pair<Hash128, BundleLoad>> ready_;
    // Lets the main thread look every frame without taking the lock the workers put under.
    std::atomic<bool> any_{false};
    std::atomic<bool> closed_{false};
};

// Requests sent and not yet answered, and the most at once since the last reset.
class RequestGauge {
public:
    void Sent();
    void Answered() { --current_; }
    std::size_t Current() const { return current_; }
    std::size_t Peak() const { return peak_; }
    void ResetPeak() { peak_ = current_.load(); }

private:
    std::atomic<std::size_t> current_{0};
    std::atomic<std::size_t> peak_{0};
};

struct FetchContext {
    std::shared_ptr<ResultHandover> handover;
    BundleCache cache;
    DownloadLimits limits;
    // Weak: a pending request's callback holds this context, and the client holds the callback.
    std::weak_ptr<Net::HttpClient> client;
    BundleDownloader::Runner runner;
    std::shared_ptr<RequestGauge> gauge;
};

// Runs on the runner. True when the key needs no request: its whole cached file was handed over
// (or reading the cache failed, which is handed over as the result). A damaged cached file is
// removed, and false says it must be downloaded.
bool Probe(const FetchContext& context, const BundleSource& source);

// Sends the request; its answer is read, cached when readable and handed over on the runner.
// answered (may be empty) runs on the HTTP worker as soon as the exchange is over, before the
// reading. Without a client the failure is handed over at once and answered runs on this thread.
void Request(const std::shared_ptr<const FetchContext>& context, BundleSource source, std::function<void()> answered);

} // namespace Platform::Bundles
