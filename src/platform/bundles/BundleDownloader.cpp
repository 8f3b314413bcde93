#include "platform/bundles/BundleDownloader.h"

#include <deque>
#include <mutex>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/net/NetServices.h"
#include "platform/net/ThreadPool.h"

namespace Platform::Bundles {

struct BundleDownloader::Handover {
    std::mutex mutex;
    std::deque<std::pair<Hash128, BundleLoad>> ready;

    void Put(const Hash128& key, BundleLoad load) {
        std::lock_guard lock(mutex);
        ready.emplace_back(key, std::move(load));
    }
    std::deque<std::pair<Hash128, BundleLoad>> TakeAll() {
        std::lock_guard lock(mutex);
        return std::exchange(ready, {});
    }
};

namespace {

// Runs on the runner: the answer becomes a bundle, and a readable one is cached.
BundleLoad FromAnswer(const Net::HttpResponse& answer, const BundleSource& source, const BundleCache& cache,
                      const BundleLimits& limits) {
    BundleLoad load;
    load.origin = BundleOrigin::Network;
    load.statusCode = answer.statusCode;
    if (answer.kind != Net::HttpResultKind::Success) {
        load.error = std::string(Net::ResultKindName(answer.kind)) + ": " + answer.errorMessage;
        return load;
    }
    if (answer.statusCode < 200 || answer.statusCode > 299) {
        load.error = "HTTP status " + std::to_string(answer.statusCode);
        return load;
    }
    BundleReadResult read = ReadBundle(answer.body, limits);
    if (!read.bundle) {
        load.error = "unreadable bundle: " + read.error;
        return load;
    }
    load.bundle = std::move(read.bundle);
    if (!cache.Store(source.key, answer.body))
        Log::Warning("BundleDownloader - " + source.entryName + " loaded but not cached");
    return load;
}

} // namespace

BundleDownloader::BundleDownloader(Engine& engine, std::shared_ptr<Net::HttpClient> client, BundleCache cache,
                                   DownloadLimits limits, Runner runner)
    : engine_(engine), client_(std::move(client)), cache_(std::move(cache)), limits_(limits),
      runner_(std::move(runner)), handover_(std::make_shared<Handover>()) {
    if (!runner_) {
        runner_ = [](std::function<void()> task) {
            auto pool = Net::SharedThreadPool();
            if (!pool || !pool->Post(task)) task();
        };
    }
    system_ = engine_.AddSystem(SystemPhase::AfterFrameHooks, [this](float) { Deliver(); });
}

BundleDownloader::~BundleDownloader() { engine_.RemoveSystem(system_); }

void BundleDownloader::Download(BundleSource source, BundleCompletion done) {
    const Hash128 key = source.key;
    if (auto inFlight = waiting_.find(key); inFlight != waiting_.end()) {
        inFlight->second.completions.push_back(std::move(done));
        return;
    }
    waiting_[key] = Waiting{source.entryName, {std::move(done)}};

    if (BundlePtr loaded = loaded_.Find(key)) {
        handover_->Put(key, BundleLoad{loaded, BundleOrigin::Loaded, 0, {}});
        return;
    }
    runner_([handover = handover_, source = std::move(source), cache = cache_, limits = limits_,
             client = client_, runner = runner_] {
        const Hash128& key = source.key;
        if (auto bytes = cache.Load(key)) {
            BundleReadResult read = ReadBundle(*bytes, limits.bundle);
            if (read.bundle) {
                handover->Put(key, BundleLoad{std::move(read.bundle), BundleOrigin::Cache, 0, {}});
                return;
            }
            // A damaged cache file is dropped and fetched again.
            Log::Warning("BundleDownloader - cached " + source.entryName + " is unreadable (" + read.error +
                         "); downloading it again");
            cache.Remove(key);
        }
        if (!client) {
            handover->Put(key, BundleLoad{nullptr, BundleOrigin::Network, 0, "no HTTP client"});
            return;
        }
        Net::HttpRequest request(Net::HttpVerb::Get, source.url, {}, {}, limits.timeout, limits.bundle.maxBundleBytes);
        // Reading and caching (a synced file write) go back to the runner, so the HTTP worker
        // keeps every other transfer moving meanwhile.
        client->Send(std::move(request), [handover, source, cache, bundleLimits = limits.bundle,
                                          runner](Net::HttpResponse answer) {
            auto take = std::make_shared<Net::HttpResponse>(std::move(answer));
            runner([handover, source, cache, bundleLimits, take] {
                BundleLoad load;
                try {
                    load = FromAnswer(*take, source, cache, bundleLimits);
                } catch (const std::exception& e) {
                    load = BundleLoad{nullptr, BundleOrigin::Network, take->statusCode, e.what()};
                }
                handover->Put(source.key, std::move(load));
            });
        });
    });
}

void BundleDownloader::Deliver() {
    for (auto& [key, load] : handover_->TakeAll()) Finish(key, load);
}

void BundleDownloader::Finish(const Hash128& key, const BundleLoad& arrived) {
    auto found = waiting_.find(key);
    if (found == waiting_.end()) return;
    BundleLoad load = arrived;
    ++finished_[static_cast<std::size_t>(load.bundle ? load.origin : BundleOrigin::None)];
    if (load.bundle) load.bundle = loaded_.Add(key, load.bundle);
    else Log::Warning("BundleDownloader - " + found->second.entryName + " failed: " + load.error);
    auto completions = std::move(found->second.completions);
    waiting_.erase(found);
    for (auto& done : completions) {
        if (!done) continue;
        try {
            done(load);
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
    }
}

} // namespace Platform::Bundles
