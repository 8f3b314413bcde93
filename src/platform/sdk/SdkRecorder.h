#pragma once
// What an outside SDK stand-in was asked: every call with its arguments in order, kept in memory
// for tests and appended as one JSON line ({"call": ..., "args": [...]}) to the stand-in's own
// outbox file in the app data folder, the queue a real SDK would send from. The arguments may
// hold keys, tokens and receipts: they go to the outbox only, never to a log line.
// Any thread may call these; calls are recorded in the order they arrive.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Platform::Sdk {

struct SdkCall {
    std::string method;
    nlohmann::ordered_json args; // an array, one element per argument; maps keep their order
    bool operator==(const SdkCall&) const = default;
};

class SdkRecorder {
public:
    static constexpr std::size_t kDefaultWindow = 256;
    static constexpr std::uintmax_t kDefaultOutboxLimit = 64 * 1024;

    explicit SdkRecorder(std::string outboxFileName, std::size_t window = kDefaultWindow,
                         std::uintmax_t outboxLimit = kDefaultOutboxLimit);

    void Record(std::string method, nlohmann::ordered_json args = nlohmann::ordered_json::array());

    // The calls in memory, oldest first: the latest `window` ones.
    std::vector<SdkCall> Calls() const;
    std::vector<SdkCall> CallsNamed(const std::string& method) const;
    std::vector<std::string> MethodNames() const;
    // Forgets the calls in memory; the outbox file keeps what was sent.
    void Clear();

    // The outbox file in the app data folder in use now, and where its older lines went.
    std::filesystem::path OutboxPath() const;
    std::filesystem::path RotatedOutboxPath() const;

private:
    void Append(const SdkCall& call) const;

    std::string outboxFileName_;
    std::size_t window_;
    std::uintmax_t outboxLimit_;
    mutable std::mutex mutex_;
    std::deque<SdkCall> calls_;
};

} // namespace Platform::Sdk
