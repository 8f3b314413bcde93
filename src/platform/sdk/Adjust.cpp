/*
 * Records the attribution SDK's start and track calls as JSON. Configurations and events turn
 * themselves into ordered JSON, and AdjustSdk wraps that as the single argument of a named call to
 * one shared recorder, which keeps starts and events in a common sequence. A component can also
 * start the SDK from its own fields when it is enabled.
 */
#include "platform/sdk/Adjust.h"

#include <atomic>

namespace Platform::Sdk {
namespace {

std::atomic<int> g_startCount{0};

} // namespace

std::string ToString(AdjustEnvironment environment) {
    return environment == AdjustEnvironment::Sandbox ? "sandbox" : "production";
}

std::string ToString(AdjustLogLevel level) {
    switch (level) {
    case AdjustLogLevel::Verbose: return "Verbose";
    case AdjustLogLevel::Debug: return "Debug";
    case AdjustLogLevel::Info: return "Info";
    case AdjustLogLevel::Warn: return "Warn";
    case AdjustLogLevel::Error: return "Error";
    case AdjustLogLevel::Assert: return "Assert";
    case AdjustLogLevel::Suppress: return "Suppress";
    }
    // Reached only by a value outside the enum; with no default case, compilers can warn when a
    // new level is left out.
    return "Info";
}

AdjustConfig::AdjustConfig(std::string appToken, AdjustEnvironment environment, bool allowSuppressLogLevel)
    : appToken_(std::move(appToken)), environment_(environment), allowSuppressLogLevel_(allowSuppressLogLevel) {}

void AdjustConfig::SetAppSecret(std::int64_t secretId, std::int64_t info1, std::int64_t info2, std::int64_t info3,
                                std::int64_t info4) {
    // Replaces any earlier secret as a whole. The five numbers are told apart by position alone,
    // so their order must stay.
    appSecret_ = std::vector<std::int64_t>{secretId, info1, info2, info3, info4};
}

nlohmann::ordered_json AdjustConfig::ToJson() const {
    // ordered_json keeps members in the order they are added, so the recorded text has a stable
    // layout.
    nlohmann::ordered_json json{
        {"appToken", appToken_},
        {"environment", ToString(environment_)},
        {"allowSuppressLogLevel", allowSuppressLogLevel_},
    };
    // Settings never set are sent as null, so the SDK's own defaults apply.
    json["logLevel"] = logLevel_ ? nlohmann::ordered_json(static_cast<int>(*logLevel_)) : nullptr;
    json["sendInBackground"] = sendInBackground_ ? nlohmann::ordered_json(*sendInBackground_) : nullptr;
    json["eventBufferingEnabled"] = eventBuffering_ ? nlohmann::ordered_json(*eventBuffering_) : nullptr;
    json["launchDeferredDeeplink"] = launchDeferredDeeplink_ ? nlohmann::ordered_json(*launchDeferredDeeplink_) : nullptr;
    json["appSecret"] = appSecret_ ? nlohmann::ordered_json(*appSecret_) : nullptr;
    return json;
}

void AdjustEvent::AddCallbackParameter(std::string key, std::string value) {
    callbackParameters_.emplace_back(std::move(key), std::move(value));
}

// Amount and currency are stored as one pair, so neither exists without the other; a second call
// replaces the first.
void AdjustEvent::SetRevenue(double amount, std::string currency) { revenue_.emplace(amount, std::move(currency)); }

nlohmann::ordered_json AdjustEvent::ToJson() const {
    auto parameters = nlohmann::ordered_json::array();
    // Each parameter becomes a two-element array such as ["level","3"], so repeated keys and their
    // order survive; an object would hold each key once.
    for (const auto& [key, value] : callbackParameters_) parameters.push_back({key, value});
    nlohmann::ordered_json json{{"eventToken", eventToken_}, {"callbackParameters", parameters}};
    // Without revenue both members are left out, unlike the unset settings of AdjustConfig, which
    // are written as null.
    if (revenue_) {
        json["revenue"] = revenue_->first;
        json["currency"] = revenue_->second;
    }
    return json;
}

void AdjustComponent::OnEnabled() {
    if (startManually || startedByItself_) return;
    // Set before starting, so switching the component off and on again does not start the SDK
    // twice.
    startedByItself_ = true;
    // Suppress is allowed exactly when it is the chosen level.
    AdjustConfig config(appToken, environment, logLevel == AdjustLogLevel::Suppress);
    config.SetLogLevel(logLevel);
    config.SetSendInBackground(sendInBackground);
    config.SetEventBufferingEnabled(eventBuffering);
    config.SetLaunchDeferredDeeplink(launchDeferredDeeplink);
    AdjustSdk::Start(config);
}

void AdjustSdk::Start(const AdjustConfig& config) {
    // Repeated starts are not refused: each one is counted and recorded.
    ++g_startCount;
    auto args = nlohmann::ordered_json::array();
    args.push_back(config.ToJson());
    Recorder().Record("start", std::move(args));
}

void AdjustSdk::TrackEvent(const AdjustEvent& event) {
    auto args = nlohmann::ordered_json::array();
    args.push_back(event.ToJson());
    Recorder().Record("trackEvent", std::move(args));
}

int AdjustSdk::StartCount() { return g_startCount.load(); }

SdkRecorder& AdjustSdk::Recorder() {
    static SdkRecorder recorder("adjust-outbox.jsonl");
    return recorder;
}

// Components keep their own started flag, so one that has already started the SDK does not do so
// again after a Reset.
void AdjustSdk::Reset() {
    g_startCount = 0;
    Recorder().Clear();
}

} // namespace Platform::Sdk
