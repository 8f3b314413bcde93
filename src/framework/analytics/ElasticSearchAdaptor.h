#pragma once
// Sends documents to a search server's bulk interface ("<end point>/_bulk"), one request at a
// time in the order they were handed over. Each document goes into the daily index
// "<prefix>-yyyy.MM.dd" (UTC, taken per document) under the caller's id or a fresh random one.
// Threads: SetOption and CreateIndices may be called from any thread. The adaptor's own sender
// thread builds and posts each request, waits for its answer and runs the request's callback;
// so every callback runs on the sender thread, one at a time. Destroying the adaptor stops that
// thread: queued requests are not sent, and the callback of a request still waiting for its
// answer is not run.
#include "framework/analytics/SearchServer.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace Ostrel::Analytics {

class ElasticSearchAdaptor final : public SearchServer {
public:
    struct ServerCallInfo {
        std::vector<Document> DataList;
        ResponseCallback Callback;
        // One id per document.
        std::vector<std::string> Uids;
    };

    struct Option {
        static constexpr std::string_view PREFIX = "prefix";
    };

    using UtcClock = std::function<std::chrono::system_clock::time_point()>;

    // utcNow dates the index names; the system clock when empty.
    ElasticSearchAdaptor(std::string endPoint, std::shared_ptr<Platform::Net::HttpClient> client,
                         UtcClock utcNow = {});
    ~ElasticSearchAdaptor() override;
    ElasticSearchAdaptor(const ElasticSearchAdaptor&) = delete;
    ElasticSearchAdaptor& operator=(const ElasticSearchAdaptor&) = delete;

    // "prefix" sets the index prefix; other keys are ignored.
    void SetOption(std::string_view key, std::string_view value) override;
    // Queues the documents and returns; a missing callback becomes one that does nothing.
    void CreateIndices(std::vector<Document> documents, ResponseCallback callback) override;
    // Raises ArgumentException unless there is one id per document.
    void CreateIndices(std::vector<Document> documents, std::vector<std::string> uids,
                       ResponseCallback callback) override;

    std::string Prefix() const;

    // The index a document dated at that instant goes into.
    static std::string IndexName(std::string_view prefix, std::chrono::system_clock::time_point utc);

private:
    struct PendingAnswer;

    void RunSender();
    std::string BulkBody(const ServerCallInfo& call) const;
    static Response ReadAnswer(const Platform::Net::HttpResponse& answer);

    const std::string endPoint_;
    const std::shared_ptr<Platform::Net::HttpClient> client_;
    const UtcClock utcNow_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::string prefix_;
    std::deque<ServerCallInfo> queue_;
    std::shared_ptr<PendingAnswer> waiting_;
    bool stop_ = false;
    std::thread sender_;
};

} // namespace Ostrel::Analytics
