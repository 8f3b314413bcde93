#pragma once
// The attribution SDK stand-in: its scene component (settings copied from the configuration, an
// optional start of its own when switched on), the start configuration, events with callback
// parameters and revenue, and the SDK's start and track calls. Every call is recorded in order
// (see SdkRecorder; outbox "adjust-outbox.jsonl"). Main thread only.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/sdk/SdkRecorder.h"

namespace Platform::Sdk {

enum class AdjustEnvironment { Sandbox, Production };

// The SDK's log levels, with its own numbering.
enum class AdjustLogLevel { Verbose = 1, Debug = 2, Info = 3, Warn = 4, Error = 5, Assert = 6, Suppress = 7 };

std::string ToString(AdjustEnvironment environment);
std::string ToString(AdjustLogLevel level);

class AdjustConfig {
public:
    AdjustConfig(std::string appToken, AdjustEnvironment environment, bool allowSuppressLogLevel);

    void SetLogLevel(AdjustLogLevel level) { logLevel_ = level; }
    void SetSendInBackground(bool send) { sendInBackground_ = send; }
    void SetEventBufferingEnabled(bool enabled) { eventBuffering_ = enabled; }
    void SetLaunchDeferredDeeplink(bool launch) { launchDeferredDeeplink_ = launch; }
    void SetAppSecret(std::int64_t secretId, std::int64_t info1, std::int64_t info2, std::int64_t info3,
                      std::int64_t info4);

    // Every setting by name, as the SDK would send it.
    nlohmann::ordered_json ToJson() const;

private:
    std::string appToken_;
    AdjustEnvironment environment_;
    bool allowSuppressLogLevel_;
    std::optional<AdjustLogLevel> logLevel_;
    std::optional<bool> sendInBackground_;
    std::optional<bool> eventBuffering_;
    std::optional<bool> launchDeferredDeeplink_;
    std::optional<std::vector<std::int64_t>> appSecret_;
};

class AdjustEvent {
public:
    explicit AdjustEvent(std::string eventToken) : eventToken_(std::move(eventToken)) {}

    void AddCallbackParameter(std::string key, std::string value);
    void SetRevenue(double amount, std::string currency);

    nlohmann::ordered_json ToJson() const;

private:
    std::string eventToken_;
    std::vector<std::pair<std::string, std::string>> callbackParameters_;
    std::optional<std::pair<double, std::string>> revenue_;
};

// The SDK's component. Switched on with startManually off, it starts the SDK from its own fields.
class AdjustComponent : public Component {
public:
    std::string appToken;
    AdjustEnvironment environment = AdjustEnvironment::Sandbox;
    AdjustLogLevel logLevel = AdjustLogLevel::Info;
    bool eventBuffering = false;
    bool sendInBackground = false;
    bool launchDeferredDeeplink = true;
    bool startManually = true;

protected:
    void OnEnabled() override;

private:
    bool startedByItself_ = false;
};

class AdjustSdk {
public:
    AdjustSdk() = delete;

    static void Start(const AdjustConfig& config);
    static void TrackEvent(const AdjustEvent& event);

    static int StartCount();
    static SdkRecorder& Recorder();
    // Forgets the start count and the recorded calls (the outbox file stays).
    static void Reset();
};

} // namespace Platform::Sdk
