#pragma once
// The marketing automation SDK stand-in. It offers the calls the app makes of the real SDK and
// records each in order (see SdkRecorder; outbox "leanplum-outbox.jsonl"). The SDK's notices
// (its start response, a displayed in-app message) come only when a test or the script driver
// asks for them through RaiseStartResponse and RaiseMessageDisplayed, and reach the handlers
// registered at that time. Main thread only; handlers run on the raising thread.
#include <functional>
#include <optional>
#include <string>

#include "platform/sdk/SdkRecorder.h"
#include "platform/sdk/SdkValue.h"

namespace Platform::Sdk {

class LeanplumSdk {
public:
    enum class LogLevel { None, Info, Debug };

    using StartResponseHandler = std::function<void(bool success)>;
    using MessageHandler = std::function<void(const std::string& context)>;

    LeanplumSdk() = delete;

    static void SelectAndroidPlatform();
    static void SelectSocketUtility();
    static void AddMessageDisplayedHandler(MessageHandler handler);
    static void SetAppVersion(const std::string& version);
    static void SetLogLevel(LogLevel level);
    static void SetAppIdForProductionMode(const std::string& appId, const std::string& productionKey);
    static void SetAppIdForDevelopmentMode(const std::string& appId, const std::string& developmentKey);
    static void AddStartResponseHandler(StartResponseHandler handler);
    static void Start();
    static void SetUserId(const std::string& userId);
    static void ForceContentUpdate();
    // No map is recorded as null.
    static void SetUserAttributes(const std::optional<SdkValueMap>& attributes);
    static void Track(const std::string& eventName, const SdkValueMap& parameters);
    static void TrackPurchase(const std::string& eventName, double value, const std::string& currencyCode,
                              const SdkValueMap& parameters);

    // Notices, when a test or script asks. Returns how many handlers heard it.
    static int RaiseStartResponse(bool success);
    static int RaiseMessageDisplayed(const std::string& context);

    static bool Started();
    static std::string LogLevelName(LogLevel level);

    static SdkRecorder& Recorder();
    // Forgets handlers, the started flag and the recorded calls (the outbox file stays).
    static void Reset();
};

} // namespace Platform::Sdk
