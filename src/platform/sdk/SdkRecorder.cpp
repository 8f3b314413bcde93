#include "platform/sdk/SdkRecorder.h"

#include <fstream>

#include "platform/log/Log.h"
#include "platform/storage/AppData.h"

namespace Platform::Sdk {

SdkRecorder::SdkRecorder(std::string outboxFileName) : outboxFileName_(std::move(outboxFileName)) {}

void SdkRecorder::Record(std::string method, nlohmann::ordered_json args) {
    SdkCall call{std::move(method), std::move(args)};
    std::lock_guard lock(mutex_);
    Append(call);
    calls_.push_back(std::move(call));
}

void SdkRecorder::Append(const SdkCall& call) const {
    const auto path = OutboxPath();
    std::ofstream out(path, std::ios::binary | std::ios::app);
    nlohmann::ordered_json line{{"call", call.method}, {"args", call.args}};
    // Invalid UTF-8 in an argument is replaced rather than failing the whole line.
    if (out) out << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    if (!out) {
        // The file name only: the line holds secrets.
        Log::Error("SDK outbox: cannot append to " + path.string());
    }
}

std::vector<SdkCall> SdkRecorder::Calls() const {
    std::lock_guard lock(mutex_);
    return calls_;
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

} // namespace Platform::Sdk
