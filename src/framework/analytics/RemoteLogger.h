#pragma once
// Ships log records to a search server in batches. Each record is kept sealed (EncryptUtils
// envelope, Base64, one line) in the app data folder until the server has accepted it; a
// background thread flushes the pending records every SendIntervalSecs, the first time at once,
// at most MAX_BATCH_RECORDS in one request. Each record gets its document id when it is logged
// and keeps it through every try, so a batch sent again cannot be stored twice.
// A batch that may succeed later (no answer, a time-out, a 5xx or 429 status) goes back, sealed
// afresh, to the end of the pending records; a batch the server refused for good (any other
// error status) is set aside in "data4x.txt" (at most SET_ASIDE_MAX_BYTES, oldest dropped) so
// that it cannot block the records behind it. A batch whose answer never came (crash, shutdown)
// is sent again first at the next flush.
//
// The logging key: InitOptions::EncryptionKey, else the setting KEY_SETTING (an environment
// variable holding the Base64 of 32 bytes); with neither, construction fails. Neither keys nor
// record contents ever reach the log.
//
// Threads: Log, Flush, Start and Stop may be called from any thread. The logger's own thread
// runs the periodic flushes; the server's answer to a batch is handled on the sender thread of
// ElasticSearchAdaptor. A file lock orders appends, the hand-over of a batch and its return;
// a flush monitor keeps flushes and answers from overlapping, and no batch is sent while the
// previous one still waits for its answer.
#include "framework/analytics/RemoteLogFiles.h"
#include "framework/analytics/SearchServer.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace Ostrel::Analytics {

class RemoteLogger {
public:
    struct InitOptions {
        // Base address of the search server.
        std::string EndPoint;
        std::int32_t SendIntervalSecs = 60;
        // 32 bytes; none takes the key from KEY_SETTING.
        std::optional<std::vector<std::uint8_t>> EncryptionKey;
        std::string IndexPrefix;
    };

    using Record = SearchServer::Document;

    static constexpr const char* KEY_SETTING = "KESTRO_REMOTE_LOG_KEY";
    static constexpr std::size_t MAX_BATCH_RECORDS = 500;
    static constexpr std::size_t SET_ASIDE_MAX_BYTES = 1024 * 1024;

    // Raises ArgumentException for a key that is not 32 bytes long and InvalidOperationException
    // when no key is given and the setting holds none. Records stay in Platform::AppData::Path().
    RemoteLogger(InitOptions options, std::shared_ptr<Platform::Net::HttpClient> client);
    // Stops the thread; a batch still waiting for its answer stays on disk for the next run.
    ~RemoteLogger();
    RemoteLogger(const RemoteLogger&) = delete;
    RemoteLogger& operator=(const RemoteLogger&) = delete;

    void Start();
    void Stop();
    void Log(const Record& record);
    void Flush();

private:
    // A record with the document id it travels under.
    struct Entry {
        std::string Uid;
        Record Doc;
    };

    void Run();
    void OnBatchAnswered(const std::vector<Entry>& batch, const std::vector<std::string>& unsent,
                         const SearchServer::Response& response);
    std::string Seal(const Entry& entry) const;
    std::optional<Entry> Open(const std::string& line, std::string& error) const;

    const InitOptions options_;
    const std::vector<std::uint8_t> key_;
    RemoteLogFiles files_;
    std::unique_ptr<SearchServer> sender_;

    std::mutex fileLock_;
    std::mutex flushMonitor_;
    bool batchInFlight_ = false; // flushMonitor_

    std::mutex lifecycle_;
    std::thread thread_; // lifecycle_
    std::atomic<bool> running_{false};
    std::atomic<bool> quit_{false};

    std::mutex wakeLock_;
    std::condition_variable wake_;
    bool wakeSignalled_ = true; // wakeLock_; auto-reset, created signalled
};

} // namespace Ostrel::Analytics
