#include "platform/sdk/SdkRecorder.h"

#include <fcntl.h>
#include <unistd.h>

#include "platform/log/Log.h"
#include "platform/storage/AppData.h"
#include "platform/storage/TextFile.h"

namespace Platform::Sdk {

SdkRecorder::SdkRecorder(std::string outboxFileName, std::size_t window, std::uintmax_t outboxLimit)
    : outboxFileName_(std::move(outboxFileName)), window_(window), outboxLimit_(outboxLimit) {}

void SdkRecorder::Record(std::string method, nlohmann::ordered_json args) {
    SdkCall call{std::move(method), std::move(args)};
    std::lock_guard lock(mutex_);
    Append(call);
    calls_.push_back(std::move(call));
    while (calls_.size() > window_) calls_.pop_front();
}

void SdkRecorder::Append(const SdkCall& call) const {
    const auto path = OutboxPath();
    nlohmann::ordered_json line{{"call", call.method}, {"args", call.args}};
    // Invalid UTF-8 in an argument is replaced rather than failing the whole line.
    const std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + '\n';
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (!error && size > 0 && size + text.size() > outboxLimit_) {
        std::filesystem::rename(path, RotatedOutboxPath(), error);
        if (error) Log::Error("SDK outbox: cannot rotate " + path.string() + ": " + error.message());
    }
    // One append of the whole line, without a stream and its buffer for every call. The lines
    // hold secrets, so only the user may read the file.
    bool written = false;
    if (int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600); fd >= 0) {
        written = WriteAll(fd, text);
        written = ::close(fd) == 0 && written;
    }
    if (!written) {
        // The file name only: the line holds secrets.
        Log::Error("SDK outbox: cannot append to " + path.string());
    }
}

std::vector<SdkCall> SdkRecorder::Calls() const {
    std::lock_guard lock(mutex_);
    return {calls_.begin(), calls_.end()};
}

std::vector<SdkCall> SdkRecorder::CallsNamed(const std::string& method) const {
    std::lock_guard lock(mutex_);
    std::vector<SdkCall> named;
    for (const auto& call : calls_)
        if (call.method == method) named.push_back(call);
    return named;
}

std::vector<std::string> SdkRecorder::MethodNames() const {
    std::lock_guard lock(mutex_);
    std::vector<std::string> names;
    for (const auto& call : calls_) names.push_back(call.method);
    return names;
}

void SdkRecorder::Clear() {
    std::lock_guard lock(mutex_);
    calls_.clear();
}

std::filesystem::path SdkRecorder::OutboxPath() const { return AppData::Path() / outboxFileName_; }

std::filesystem::path SdkRecorder::RotatedOutboxPath() const { return AppData::Path() / (outboxFileName_ + ".1"); }

} // namespace Platform::Sdk
