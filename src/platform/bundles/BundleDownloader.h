#pragma once
// Downloads content bundles by address and cache key, keeps them in the bundle cache and loads
// them into the registry of loaded bundles.
// Threads: Download, the registry and the destructor are main-thread only. A cached file is read
// and checked on a background worker (the shared thread pool unless another runner is given),
// which also sends the request when there is none; the exchange runs on the HTTP client's
// worker, and the answer is read and written to the cache on the background worker again. The result is handed over on the
// main thread, in the first frame (after its frame hooks) that sees it, where the completions
// run. A completion always runs in a later frame, never inside Download; it may call Download
// again but must not destroy its downloader.
// One request per key at a time: a second Download of a key in flight waits for the first's
// result. A bundle already loaded, or whole in the cache, is taken without a request.
// DownloadBatches runs batches one after another off the main thread (BatchChain), so no frame
// passes between batches.
#include <chrono>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/bundles/BundleCache.h"
#include "platform/bundles/BundleReader.h"
#include "platform/bundles/Hash128.h"
#include "platform/bundles/LoadedBundles.h"
#include "platform/net/HttpClient.h"

namespace Platform {
class Engine;
}

namespace Platform::Bundles {

struct BundleSource {
    std::string url;
    // Name and version of the cache entry (e.g. "icons" + game + version); for logs only.
    std::string entryName;
    Hash128 key;
};

enum class BundleOrigin { None, Loaded, Cache, Network };

struct BundleLoad {
    BundlePtr bundle;  // null when the download failed
    BundleOrigin origin = BundleOrigin::None;
    int statusCode = 0;    // the HTTP status, when an answer arrived
    std::string error;     // why it failed; empty on success
    bool Ok() const { return bundle != nullptr; }
};

using BundleCompletion = std::function<void(const BundleLoad&)>;

struct DownloadLimits {
    std::chrono::milliseconds timeout{60000}; // the whole exchange
    BundleLimits bundle;                      // maxBundleBytes is also the answer's size limit
};

class ResultHandover;
struct FetchContext;

class BundleDownloader {
public:
    // Runs a task off the main thread.
    using Runner = std::function<void(std::function<void()>)>;
    // Without a runner, tasks go to the shared thread pool.
    BundleDownloader(Engine& engine, std::shared_ptr<Net::HttpClient> client, BundleCache cache,
                     DownloadLimits limits = {}, Runner runner = {});
    ~BundleDownloader();
    BundleDownloader(const BundleDownloader&) = delete;
    BundleDownloader& operator=(const BundleDownloader&) = delete;

    void Download(BundleSource source, BundleCompletion done);

    struct BatchItem {
        BundleSource source;
        BundleCompletion done;
    };
    // Downloads batch after batch: a batch's requests go out together, the next batch's once
    // each of them has its answer, so at most one batch's requests are in flight. Cached files
    // need no request and hold no batch. Completions run as for Download, each in the first
    // frame that sees its result, so results of a batch may come before those of an earlier
    // one. An item whose key is loaded, in flight or earlier in the batches joins that download.
    void DownloadBatches(std::vector<std::vector<BatchItem>> batches);

    LoadedBundles& Loaded() { return loaded_; }
    const BundleCache& Cache() const { return cache_; }
    bool Unload(const Hash128& key) { return loaded_.Unload(key); }
    std::size_t UnloadAll() { return loaded_.UnloadAll(); }
    // Downloads asked for whose result has not run its completions yet, later batches included.
    std::size_t InFlightCount() const { return waiting_.size(); }
    // Requests sent and not yet answered; the most at once since the last reset (or ever).
    std::size_t RequestsInFlight() const;
    std::size_t RequestPeak() const;
    void ResetRequestPeak();
    // Finished downloads by where their bundle came from (None: failed).
    std::size_t FinishedCount(BundleOrigin origin) const { return finished_[static_cast<std::size_t>(origin)]; }

private:
    // True when the download is served without a fetch of its own: it joined one in flight, or
    // its bundle is loaded. Otherwise it is registered as in flight and must be fetched.
    bool Join(const BundleSource& source, BundleCompletion& done);
    void Deliver();
    void Finish(const Hash128& key, const BundleLoad& load);

    Engine& engine_;
    std::shared_ptr<Net::HttpClient> client_;
    BundleCache cache_;
    DownloadLimits limits_;
    Runner runner_;
    LoadedBundles loaded_;
    std::shared_ptr<ResultHandover> handover_;
    std::shared_ptr<const FetchContext> context_;
    struct Waiting {
        std::string entryName;
        std::vector<BundleCompletion> completions;
    };
    std::map<Hash128, Waiting> waiting_;
    std::size_t finished_[4] = {};
    int system_ = -1;
};

} // namespace Platform::Bundles
