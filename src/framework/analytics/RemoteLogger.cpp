/*
 * Log seals a record and appends it to the pending file. Flush, called by the periodic thread or
 * directly, puts pending lines in transit, opens up to 500 of them and hands them to sender_;
 * OnBatchAnswered then drops, returns or sets aside what was sent. The file in transit is
 * rewritten only after an answer or when none of the chosen lines can be opened, so an interrupted
 * send can be repeated from disk. flushMonitor_ is taken before fileLock_, and Log takes only
 * fileLock_, so a flush holds up logging just for its file steps.
 */
#include "framework/analytics/RemoteLogger.h"

#include "framework/analytics/ElasticSearchAdaptor.h"
#include "framework/core/Guid.h"
#include "framework/cryptography/Base64.h"
#include "framework/cryptography/EncryptUtils.h"
#include "framework/exceptions/Exceptions.h"
#include "framework/json/JsonText.h"
#include "platform/log/Log.h"
#include "platform/storage/AppData.h"

#include <chrono>
#include <cstdlib>

namespace Ostrel::Analytics {

namespace {

using Cryptography::EncryptUtils;

// A given key wins outright: one of the wrong length throws even when the environment holds a good
// one. An empty variable counts as unset. Throwing here ends construction before files_ exists, so
// no record file is touched without a usable key.
std::vector<std::uint8_t> ChooseKey(const std::optional<std::vector<std::uint8_t>>& given) {
    if (given) {
        if (given->size() != EncryptUtils::KEY_LENGTH)
            throw Exceptions::ArgumentException("Key must be of length " +
                                                std::to_string(EncryptUtils::KEY_LENGTH));
        return *given;
    }
    const char* setting = std::getenv(RemoteLogger::KEY_SETTING);
    if (!setting || !*setting)
        throw Exceptions::InvalidOperationException(
            std::string("RemoteLogger has no logging key: pass InitOptions::EncryptionKey or set ") +
            RemoteLogger::KEY_SETTING + " to the Base64 of 32 bytes.");
    auto key = Cryptography::Base64::Decode(setting);
    if (!key || key->size() != EncryptUtils::KEY_LENGTH)
        throw Exceptions::InvalidOperationException(std::string("The setting ") + RemoteLogger::KEY_SETTING +
                                                    " is not the Base64 of 32 bytes.");
    return *key;
}

constexpr std::string_view kLayout2 = "v2:";

// Worth another try: the server was not reached, did not answer in time, failed itself or asked
// to slow down. Every other refusal would be refused again.
bool MaySucceedLater(const std::exception_ptr& error) {
    try {
        // The pointer must hold an exception, since rethrowing an empty one is undefined. An
        // exception of another type ends in false, so its batch is set aside.
        std::rethrow_exception(error);
    } catch (const SearchServerError& failure) {
        if (failure.Kind() != Platform::Net::HttpResultKind::Success) return true;
        // An answer of 503 or 429 gives true, one of 400 gives false.
        return failure.Status() >= 500 || failure.Status() == 429;
    } catch (...) {
    }
    return false;
}

// Clears the flag however the scope is left.
struct ClearOnExit {
    bool& flag;
    ~ClearOnExit() { flag = false; }
};

} // namespace

// The key is read from options_, not from the moved-from parameter, so options_ must stay declared
// before key_ in the class.
RemoteLogger::RemoteLogger(InitOptions options, std::shared_ptr<Platform::Net::HttpClient> client)
    : options_(std::move(options)), key_(ChooseKey(options_.EncryptionKey)),
      files_(Platform::AppData::Path()) {
    {
        std::lock_guard lock(fileLock_);
        files_.Recover();
    }
    sender_ = SearchServer::Create(options_.EndPoint, std::move(client));
    sender_->SetOption(ElasticSearchAdaptor::Option::PREFIX, options_.IndexPrefix);
}

RemoteLogger::~RemoteLogger() {
    Stop();
    // The sender's thread may be answering a batch; it must end while this logger still exists.
    sender_.reset();
}

void RemoteLogger::Start() {
    std::lock_guard lock(lifecycle_);
    if (thread_.joinable()) return;
    // Cleared before the thread exists; otherwise a start after Stop would leave the loop of Run
    // at once.
    quit_ = false;
    running_ = true;
    thread_ = std::thread([this] { Run(); });
}

void RemoteLogger::Stop() {
    std::lock_guard lock(lifecycle_);
    if (!thread_.joinable()) return;
    quit_ = true;
    {
        // Set under wakeLock_ so that the signal cannot fall between Run's test of the flag and
        // its sleep, which would leave the join below waiting for up to a whole interval.
        std::lock_guard wakeLock(wakeLock_);
        wakeSignalled_ = true;
    }
    wake_.notify_all();
    thread_.join();
    thread_ = std::thread();
    running_ = false;
}

void RemoteLogger::Run() {
    // Widened before multiplying, because from 2,147,484 seconds on the product no longer fits 32
    // bits. The default of 60 gives 60000 ms.
    const auto interval = std::chrono::milliseconds(std::int64_t{options_.SendIntervalSecs} * 1000);
    while (!quit_) {
        {
            std::unique_lock lock(wakeLock_);
            // A stop that finds the thread waiting here still gets one last flush before quit_
            // ends the loop.
            wake_.wait_for(lock, interval, [this] { return wakeSignalled_; });
            wakeSignalled_ = false;
        }
        // An exception leaving the thread function would terminate the process; caught here, it
        // costs one pass and the next one tries again.
        try {
            Flush();
        } catch (const std::exception& error) {
            Platform::Log::Error(std::string("Unhandled exception on the remote logger thread: ") + error.what());
        }
    }
}

void RemoteLogger::Log(const Record& record) {
    // Only a complaint: the record is still written below and goes out with a later flush.
    if (!running_)
        Platform::Log::Error("Tried to call Log(), but RemoteLogger is not running. Be sure to call Start() first.");
    try {
        // Sealed before the lock is taken, so encryption does not hold up other threads at the
        // file.
        std::string line = Seal({Core::NewGuidText(), record});
        std::lock_guard lock(fileLock_);
        files_.Append({line});
    } catch (const std::exception& error) {
        Platform::Log::Error(std::string("RemoteLogger could not keep a record: ") + error.what());
    }
}

std::string RemoteLogger::Seal(const Entry& entry) const {
    nlohmann::ordered_json sealed;
    sealed["uid"] = entry.Uid;
    sealed["record"] = nlohmann::json(entry.Doc);
    // Invalid UTF-8 in a record becomes the replacement character; the default handler would
    // throw, and Log would then lose the record.
    const std::string json = sealed.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(json.data());
    return std::string(kLayout2) + Cryptography::Base64::Encode(EncryptUtils::EncryptAES({bytes, json.size()}, key_));
}

// Failures to decrypt, parse or convert come back as nullopt with the reason in error, so one bad
// line does not stop the rest of its batch.
std::optional<RemoteLogger::Entry> RemoteLogger::Open(const std::string& line, std::string& error) const {
    try {
        const bool layout2 = std::string_view(line).starts_with(kLayout2);
        auto sealed = Cryptography::Base64::Decode(layout2 ? line.substr(kLayout2.size()) : line);
        if (!sealed) {
            error = "the line is not Base64 text";
            return std::nullopt;
        }
        const auto plain = EncryptUtils::DecryptAES(*sealed, key_);
        const auto document = Json::Parse(std::string(plain.begin(), plain.end()));
        // A line of the older layout holds the bare record and gets its id now.
        if (!layout2) return Entry{Core::NewGuidText(), document.get<Record>()};
        const auto uid = document.find("uid");
        const auto record = document.find("record");
        // The order matters: uid is compared with end() before it is read, and its type is tested
        // before get_ref, which throws on a mismatch. On a document that is no object, find gives
        // end().
        if (!document.is_object() || uid == document.end() || !uid->is_string() ||
            uid->get_ref<const std::string&>().empty() || record == document.end()) {
            error = "the record has no document id";
            return std::nullopt;
        }
        return Entry{uid->get<std::string>(), record->get<Record>()};
    } catch (const std::exception& failure) {
        error = failure.what();
        return std::nullopt;
    }
}

void RemoteLogger::Flush() {
    std::lock_guard monitor(flushMonitor_);
    // The batch in transit waits for its answer; sending it again would double it.
    if (batchInFlight_) return;
    std::vector<std::string> lines;
    {
        std::lock_guard lock(fileLock_);
        // A batch left in transit by an earlier run is sent even when nothing new is pending.
        if (!files_.HasPending() && !files_.HasInTransit()) return;
        // With a leftover in transit this changes nothing, and the pending lines wait until that
        // batch is done.
        files_.BeginTransit();
        lines = files_.ReadInTransit();
    }

    // One request carries at most MAX_BATCH_RECORDS; the rest stays in transit for the next flush.
    const auto split = lines.begin() + static_cast<std::ptrdiff_t>(std::min(lines.size(), MAX_BATCH_RECORDS));
    // With 1200 lines, 500 are tried now and 700 stay here, so three flushes are needed. Lines
    // that cannot be opened count toward the 500.
    std::vector<std::string> unsent(split, lines.end());
    std::vector<Entry> batch;
    for (auto line = lines.begin(); line != split; ++line) {
        std::string error;
        // A line that fails to open is in neither batch nor unsent, so it disappears when the file
        // in transit is next rewritten or dropped.
        if (auto entry = Open(*line, error))
            batch.push_back(std::move(*entry));
        else
            Platform::Log::Error("Bad data deserialized from remote logging: " + error);
    }
    // Without a request no answer will come to move the file on, so it is done here; otherwise the
    // same unreadable lines would block each later flush.
    if (batch.empty()) {
        std::lock_guard lock(fileLock_);
        files_.KeepInTransit(unsent);
        return;
    }

    std::vector<SearchServer::Document> documents;
    std::vector<std::string> uids;
    documents.reserve(batch.size());
    uids.reserve(batch.size());
    // Both vectors follow the order of batch, so uids[i] belongs to documents[i]. They are copies
    // because the callback needs the entries again if the batch fails.
    for (const auto& entry : batch) {
        documents.push_back(entry.Doc);
        uids.push_back(entry.Uid);
    }
    sender_->CreateIndices(std::move(documents), std::move(uids),
                           [this, batch, unsent](SearchServer::Response response) {
                               OnBatchAnswered(batch, unsent, response);
                           });
    // Set only after the hand-over, so a throw from CreateIndices does not block later flushes. An
    // answer arriving sooner waits for flushMonitor_, held here, and so clears the flag after this
    // line.
    batchInFlight_ = true;
}

void RemoteLogger::OnBatchAnswered(const std::vector<Entry>& batch, const std::vector<std::string>& unsent,
                                   const SearchServer::Response& response) {
    std::lock_guard monitor(flushMonitor_);
    // Declared after monitor and so destroyed before it: the flag is cleared while the lock is
    // still held, even when a file step throws.
    ClearOnExit clear{batchInFlight_};
    if (!response.ErrorOccured()) {
        std::lock_guard lock(fileLock_);
        files_.KeepInTransit(unsent);
        return;
    }

    const std::string reason = Platform::Log::Describe(response.Exception);
    std::vector<std::string> lines;
    lines.reserve(batch.size());
    // Sealing again stores the id each record was sent under, so a line of the older layout
    // returns as "v2:" and keeps that id on the next try.
    for (const auto& entry : batch) lines.push_back(Seal(entry));
    if (MaySucceedLater(response.Exception)) {
        Platform::Log::Warning("Remote log batch of " + std::to_string(batch.size()) +
                               " records not accepted, kept for the next flush: " + reason);
        // The unsent lines go ahead of the failed ones: of 700 lines, the 200 not yet tried come
        // before the 500 that failed.
        std::vector<std::string> back = unsent;
        back.insert(back.end(), lines.begin(), lines.end());
        std::lock_guard lock(fileLock_);
        files_.ReturnInTransit(back);
        return;
    }

    std::size_t dropped = 0;
    {
        std::lock_guard lock(fileLock_);
        // Set aside first, then removed from transit: a failure between the two steps can leave
        // the batch in both files but not lose it.
        dropped = files_.SetAside(lines, SET_ASIDE_MAX_BYTES);
        files_.KeepInTransit(unsent);
    }
    Platform::Log::Error("Remote log batch of " + std::to_string(batch.size()) + " records refused, set aside in " +
                         RemoteLogFiles::SET_ASIDE + " (" + std::to_string(dropped) +
                         " set-aside records dropped to keep it small): " + reason);
}

} // namespace Ostrel::Analytics
