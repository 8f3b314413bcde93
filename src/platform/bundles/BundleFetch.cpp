/*
 * Does the background part of a download: Probe tries the cache file, and Request asks the server
 * when that gives nothing. Both leave their outcome, failures included, in ResultHandover, which
 * carries it to the main thread under a mutex. RequestGauge counts requests between sending and
 * answer. The two functions use only the context they are given, so they do not depend on the
 * downloader's lifetime.
 */
#include "platform/bundles/BundleFetch.h"

#include "platform/engine/FramePacer.h"
#include "platform/log/Log.h"

namespace Platform::Bundles {

void ResultHandover::Put(const Hash128& key, BundleLoad load) {
    {
        std::lock_guard lock(mutex_);
        ready_.emplace_back(key, std::move(load));
        any_.store(true, std::memory_order_release);
    }
    // Called after the lock is released, so a thread woken by it does not have to wait for this
    // one.
    FramePacer::WakeEarly();
}

std::deque<std::pair<Hash128, BundleLoad>> ResultHandover::TakeAll() {
    // Lets a frame without results skip the mutex. A result put just after this check is taken in
    // the next frame.
    if (!any_.load(std::memory_order_acquire)) return {};
    std::lock_guard lock(mutex_);
    // Cleared under the same lock that Put sets it under, so the flag cannot go false while a new
    // result stays in the queue.
    any_.store(false, std::memory_order_relaxed);
    return std::exchange(ready_, {});
}

void RequestGauge::Sent() {
    const std::size_t now = ++current_;
    std::size_t peak = peak_;
    // A failed exchange reloads peak, so the loop ends once this value is stored or another thread
    // has stored one at least as high: with 4 already there, a thread holding 3 stops.
    while (now > peak && !peak_.compare_exchange_weak(peak, now)) {
    }
}

namespace {

// Runs on the runner: the answer becomes a bundle, and a readable one is cached.
BundleLoad FromAnswer(const Net::HttpResponse& answer, const BundleSource& source, const BundleCache& cache,
                      const BundleLimits& limits) {
    // The bundle stays null on each early return, which marks the load as failed while the status
    // code is kept.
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
    // Stored only after the body was read as a bundle, so an unreadable answer never reaches the
    // cache. A failed write leaves the load successful.
    if (!cache.Store(source.key, answer.body))
        Log::Warning("BundleDownloader - " + source.entryName + " loaded but not cached");
    return load;
}

} // namespace

// True means that a result was handed over and no request is needed; false means that the caller
// must send one.
bool Probe(const FetchContext& context, const BundleSource& source) {
    try {
        auto bytes = context.cache.Load(source.key);
        if (!bytes) return false;
        BundleReadResult read = ReadBundle(*bytes, context.limits.bundle);
        if (read.bundle) {
            context.handover->Put(source.key, BundleLoad{std::move(read.bundle), BundleOrigin::Cache, 0, {}});
            return true;
        }
        // A damaged cache file is dropped and fetched again.
        Log::Warning("BundleDownloader - cached " + source.entryName + " is unreadable (" + read.error +
                     "); downloading it again");
        context.cache.Remove(source.key);
        return false;
    } catch (const std::exception& e) {
        context.handover->Put(source.key, BundleLoad{nullptr, BundleOrigin::Cache, 0, e.what()});
        // An exception counts as answered, with its text as the error, so the waiting completions
        // still run.
        return true;
    }
}

void Request(const std::shared_ptr<const FetchContext>& context, BundleSource source, std::function<void()> answered) {
    const auto client = context->client.lock();
    if (!client) {
        context->handover->Put(source.key, BundleLoad{nullptr, BundleOrigin::Network, 0, "no HTTP client"});
        // Also called on this path, or the batches after this one would never open.
        if (answered) answered();
        return;
    }
    Net::HttpRequest request(Net::HttpVerb::Get, source.url, {}, {}, context->limits.timeout,
                             context->limits.bundle.maxBundleBytes);
    // Reading and caching (file writes) go to the runner, so the HTTP worker keeps every other
    // transfer moving meanwhile.
    context->gauge->Sent();
    client->Send(std::move(request), [context, source = std::move(source),
                                 answered = std::move(answered)](Net::HttpResponse answer) {
        context->gauge->Answered();
        // Held by a shared pointer so that copying the runner's task does not copy the whole body.
        auto take = std::make_shared<Net::HttpResponse>(std::move(answer));
        context->runner([context, source, take] {
            BundleLoad load;
            try {
                load = FromAnswer(*take, source, context->cache, context->limits.bundle);
            } catch (const std::exception& e) {
                load = BundleLoad{nullptr, BundleOrigin::Network, take->statusCode, e.what()};
            }
            context->handover->Put(source.key, std::move(load));
        });
        // Does not wait for the task given to the runner, so the next batch can be sent while this
        // answer is still being read.
        if (answered) answered();
    });
}

} // namespace Platform::Bundles
