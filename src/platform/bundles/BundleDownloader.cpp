/*
 * Gives each key one entry in waiting_ and lets later callers add their completions to it.
 * Background tasks work on the shared context rather than on the downloader and leave results in
 * the handover. Deliver, run by the engine after the frame hooks, takes them and calls Finish.
 * Since waiting_ and the loaded registry are touched on the main thread only, they need no lock.
 */
#include "platform/bundles/BundleDownloader.h"

#include <utility>

#include "platform/bundles/BatchChain.h"
#include "platform/bundles/BundleFetch.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/net/NetServices.h"
#include "platform/net/ThreadPool.h"

namespace Platform::Bundles {

BundleDownloader::BundleDownloader(Engine& engine, std::shared_ptr<Net::HttpClient> client, BundleCache cache,
                                   DownloadLimits limits, Runner runner)
    : engine_(engine), client_(std::move(client)), cache_(std::move(cache)), limits_(limits),
      runner_(std::move(runner)), handover_(std::make_shared<ResultHandover>()) {
    if (!runner_) {
        runner_ = [](std::function<void()> task) {
            auto pool = Net::SharedThreadPool();
            // Without a pool, or when it refuses the task, the task runs right here on the calling
            // thread, so the download still ends.
            if (!pool || !pool->Post(task)) task();
        };
    }
    // Must follow the default runner above, because the context takes its own copy of runner_.
    context_ = std::make_shared<const FetchContext>(
        FetchContext{handover_, cache_, limits_, client_, runner_, std::make_shared<RequestGauge>()});
    system_ = engine_.AddSystem(SystemPhase::AfterFrameHooks, [this](float) { Deliver(); });
}

BundleDownloader::~BundleDownloader() {
    // Closing tells batch work still under way to stop, and removing the system ends the calls
    // into this object. Completions still waiting are dropped without being run.
    handover_->Close();
    engine_.RemoveSystem(system_);
}

bool BundleDownloader::Join(const BundleSource& source, BundleCompletion& done) {
    const Hash128& key = source.key;
    if (auto inFlight = waiting_.find(key); inFlight != waiting_.end()) {
        inFlight->second.completions.push_back(std::move(done));
        return true;
    }
    // Registered before the loaded check, since Finish ignores a key without an entry. A loaded
    // bundle also goes through the handover, so its completion runs in a later frame as well.
    waiting_[key] = Waiting{source.entryName, {std::move(done)}};
    if (BundlePtr loaded = loaded_.Find(key)) {
        handover_->Put(key, BundleLoad{loaded, BundleOrigin::Loaded, 0, {}});
        return true;
    }
    return false;
}

void BundleDownloader::Download(BundleSource source, BundleCompletion done) {
    if (Join(source, done)) return;
    runner_([context = context_, source = std::move(source)]() mutable {
        if (!Probe(*context, source)) Request(context, std::move(source), {});
    });
}

void BundleDownloader::DownloadBatches(std::vector<std::vector<BatchItem>> batches) {
    std::vector<std::vector<BundleSource>> fetches;
    for (auto& batch : batches) {
        auto& sources = fetches.emplace_back();
        for (auto& item : batch)
            if (!Join(item.source, item.done)) sources.push_back(std::move(item.source));
    }
    BatchChain::Run(context_, std::move(fetches));
}

std::size_t BundleDownloader::RequestsInFlight() const { return context_->gauge->Current(); }
std::size_t BundleDownloader::RequestPeak() const { return context_->gauge->Peak(); }
void BundleDownloader::ResetRequestPeak() { context_->gauge->ResetPeak(); }

void BundleDownloader::Deliver() {
    // Takes the whole queue at once, so results put while completions run wait for the next frame.
    for (auto& [key, load] : handover_->TakeAll()) Finish(key, load);
}

void BundleDownloader::Finish(const Hash128& key, const BundleLoad& arrived) {
    auto found = waiting_.find(key);
    if (found == waiting_.end()) return;
    BundleLoad load = arrived;
    ++finished_[static_cast<std::size_t>(load.bundle ? load.origin : BundleOrigin::None)];
    // Added before the completions run, so they already find the bundle in the registry and
    // receive the pointer it returned.
    if (load.bundle) load.bundle = loaded_.Add(key, load.bundle);
    else Log::Warning("BundleDownloader - " + found->second.entryName + " failed: " + load.error);
    auto completions = std::move(found->second.completions);
    // The entry goes first because a completion may call Download for the same key, which must
    // start a new entry instead of joining a finished one.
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
