#pragma once
// The batches of one BundleDownloader::DownloadBatches call, run off the main thread. Every
// item's cache file is probed at once on the runner; a batch's requests go out together once its
// probes are done and every request of the batch before has its answer, sent by whichever thread
// saw the last of those, so no frame and no extra thread hop passes between batches.
// Threads: Run on the main thread; the rest on the runner and the HTTP client's worker.
#include <atomic>
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/bundles/BundleFetch.h"

namespace Platform::Bundles {

class BatchChain : public std::enable_shared_from_this<BatchChain> {
public:
    static void Run(std::shared_ptr<const FetchContext> context, std::vector<std::vector<BundleSource>> batches);

private:
    struct Batch {
        std::vector<BundleSource> sources;
        // Set by the probe of that item when it needs a request; read once the gate is open.
        std::vector<char> needsRequest;
        // Probes still running, plus one for the batch before.
        std::atomic<std::size_t> gate{0};
        // Requests without an answer, plus one while they are being sent.
        std::atomic<std::size_t> unanswered{0};
    };

    explicit BatchChain(std::shared_ptr<const FetchContext> context) : context_(std::move(context)) {}
    void Pass(std::size_t batch);
    void Open(std::size_t batch);
    void Answered(std::size_t batch);

    std::shared_ptr<const FetchContext> context_;
    std::vector<std::unique_ptr<Batch>> batches_;
};

} // namespace Platform::Bundles
