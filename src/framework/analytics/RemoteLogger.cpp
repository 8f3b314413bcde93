#include "framework/analytics/RemoteLogger.h"

#include "framework/analytics/ElasticSearchAdaptor.h"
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

// Clears the flag however the scope is left.
struct ClearOnExit {
    bool& flag;
    ~ClearOnExit() { flag = false; }
};

} // namespace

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
    quit_ = false;
    running_ = true;
    thread_ = std::thread([this] { Run(); });
}

void RemoteLogger::Stop() {
    std::lock_guard lock(lifecycle_);
    if (!thread_.joinable()) return;
    quit_ = true;
    {
        std::lock_guard wakeLock(wakeLock_);
        wakeSignalled_ = true;
    }
    wake_.notify_all();
    thread_.join();
    thread_ = std::thread();
    running_ = false;
}

void RemoteLogger::Run() {
    const auto interval = std::chrono::milliseconds(std::int64_t{options_.SendIntervalSecs} * 1000);
    while (!quit_) {
        {
            std::unique_lock lock(wakeLock_);
            wake_.wait_for(lock, interval, [this] { return wakeSignalled_; });
            wakeSignalled_ = false;
        }
        try {
            Flush();
        } catch (const std::exception& error) {
            Platform::Log::Error(std::string("Unhandled exception on the remote logger thread: ") + error.what());
        }
    }
}

void RemoteLogger::Log(const Record& record) {
    if (!running_)
        Platform::Log::Error("Tried to call Log(), but RemoteLogger is not running. Be sure to call Start() first.");
    try {
        std::string line = Seal(record);
        std::lock_guard lock(fileLock_);
        files_.Append({line});
    } catch (const std::exception& error) {
        Platform::Log::Error(std::string("RemoteLogger could not keep a record: ") + error.what());
    }
}

std::string RemoteLogger::Seal(const Record& record) const {
    const std::string json = nlohmann::json(record).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(json.data());
    return Cryptography::Base64::Encode(EncryptUtils::EncryptAES({bytes, json.size()}, key_));
}

std::optional<RemoteLogger::Record> RemoteLogger::Open(const std::string& line, std::string& error) const {
    try {
        auto sealed = Cryptography::Base64::Decode(line);
        if (!sealed) {
            error = "the line is not Base64 text";
            return std::nullopt;
        }
        const auto plain = EncryptUtils::DecryptAES(*sealed, key_);
        const std::string json(plain.begin(), plain.end());
        return Json::Parse(json).get<Record>();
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
        files_.BeginTransit();
        lines = files_.ReadInTransit();
    }

    std::vector<Record> batch;
    for (const auto& line : lines) {
        std::string error;
        if (auto record = Open(line, error))
            batch.push_back(std::move(*record));
        else
            Platform::Log::Error("Bad data deserialized from remote logging: " + error);
    }
    if (batch.empty()) {
        std::lock_guard lock(fileLock_);
        files_.DropInTransit();
        return;
    }

    sender_->CreateIndices(batch, [this, batch](SearchServer::Response response) {
        OnBatchAnswered(batch, response);
    });
    batchInFlight_ = true;
}

void RemoteLogger::OnBatchAnswered(const std::vector<Record>& batch, const SearchServer::Response& response) {
    std::lock_guard monitor(flushMonitor_);
    ClearOnExit clear{batchInFlight_};
    if (!response.ErrorOccured()) {
        std::lock_guard lock(fileLock_);
        files_.DropInTransit();
        return;
    }

    std::string reason = "unknown error";
    try {
        std::rethrow_exception(response.Exception);
    } catch (const std::exception& error) {
        reason = error.what();
    } catch (...) {
    }
    Platform::Log::Warning("Remote log batch of " + std::to_string(batch.size()) +
                           " records not accepted, kept for the next flush: " + reason);
    std::vector<std::string> lines;
    lines.reserve(batch.size());
    for (const auto& record : batch) lines.push_back(Seal(record));
    std::lock_guard lock(fileLock_);
    files_.ReturnInTransit(lines);
}

} // namespace Ostrel::Analytics
