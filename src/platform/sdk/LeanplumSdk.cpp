/*
 * Records each SDK call and keeps the registered handlers until a notice is raised by hand.
 * Handlers and the started flag sit in one process-wide state under its mutex, while the recorder
 * does its own locking. Start only sets the flag and records; no handler runs until
 * RaiseStartResponse or RaiseMessageDisplayed is called. Reset returns both the state and the
 * recorded calls to empty.
 */
#include "platform/sdk/LeanplumSdk.h"

#include <mutex>
#include <vector>

namespace Platform::Sdk {
namespace {

// The mutex guards all the other members, so take it before touching any of them.
struct State {
    std::mutex mutex;
    std::vector<LeanplumSdk::StartResponseHandler> startHandlers;
    std::vector<LeanplumSdk::MessageHandler> messageHandlers;
    bool started = false;
};

State& TheState() {
    static State state;
    return state;
}

} // namespace

SdkRecorder& LeanplumSdk::Recorder() {
    static SdkRecorder recorder("leanplum-outbox.jsonl");
    return recorder;
}

std::string LeanplumSdk::LogLevelName(LogLevel level) {
    switch (level) {
    case LogLevel::None: return "none";
    case LogLevel::Info: return "info";
    case LogLevel::Debug: return "debug";
    }
    return "none";
}

void LeanplumSdk::SelectAndroidPlatform() { Recorder().Record("selectPlatform", {"android"}); }

void LeanplumSdk::SelectSocketUtility() { Recorder().Record("selectSocketUtility"); }

// The inner scope ends the lock before Record, which appends to a file, so the state is not held
// during disk work. The other methods that change the state and then record follow the same order.
void LeanplumSdk::AddMessageDisplayedHandler(MessageHandler handler) {
    {
        auto& s = TheState();
        std::lock_guard lock(s.mutex);
        s.messageHandlers.push_back(std::move(handler));
    }
    Recorder().Record("onMessageDisplayed");
}

void LeanplumSdk::SetAppVersion(const std::string& version) { Recorder().Record("setAppVersion", {version}); }

void LeanplumSdk::SetLogLevel(LogLevel level) { Recorder().Record("setLogLevel", {LogLevelName(level)}); }

// Two plain strings in braces become a JSON array of two elements. The JSON library would build an
// object only if every element were itself a pair starting with a string.
void LeanplumSdk::SetAppIdForProductionMode(const std::string& appId, const std::string& productionKey) {
    Recorder().Record("setAppIdForProductionMode", {appId, productionKey});
}

void LeanplumSdk::SetAppIdForDevelopmentMode(const std::string& appId, const std::string& developmentKey) {
    Recorder().Record("setAppIdForDevelopmentMode", {appId, developmentKey});
}

void LeanplumSdk::AddStartResponseHandler(StartResponseHandler handler) {
    {
        auto& s = TheState();
        std::lock_guard lock(s.mutex);
        s.startHandlers.push_back(std::move(handler));
    }
    Recorder().Record("addStartResponseHandler");
}

// A repeated call leaves the flag true but is recorded again.
void LeanplumSdk::Start() {
    {
        auto& s = TheState();
        std::lock_guard lock(s.mutex);
        s.started = true;
    }
    Recorder().Record("start");
}

void LeanplumSdk::SetUserId(const std::string& userId) { Recorder().Record("setUserId", {userId}); }

void LeanplumSdk::ForceContentUpdate() { Recorder().Record("forceContentUpdate"); }

void LeanplumSdk::SetUserAttributes(const std::optional<SdkValueMap>& attributes) {
    auto args = SdkValue::array();
    // An absent map is pushed as an explicit null, giving [null] rather than an empty array, so
    // the argument keeps its place in the record.
    args.push_back(attributes ? ToJson(*attributes) : SdkValue());
    Recorder().Record("setUserAttributes", std::move(args));
}

void LeanplumSdk::Track(const std::string& eventName, const SdkValueMap& parameters) {
    auto args = SdkValue::array();
    args.push_back(eventName);
    args.push_back(ToJson(parameters));
    Recorder().Record("track", std::move(args));
}

// The argument order in the record is fixed: event name, value, currency code, then the parameters
// as one element.
void LeanplumSdk::TrackPurchase(const std::string& eventName, double value, const std::string& currencyCode,
                                const SdkValueMap& parameters) {
    auto args = SdkValue::array();
    args.push_back(eventName);
    args.push_back(value);
    args.push_back(currencyCode);
    args.push_back(ToJson(parameters));
    Recorder().Record("trackPurchase", std::move(args));
}

// The handlers run outside the lock, on a copy, so one may register more.
int LeanplumSdk::RaiseStartResponse(bool success) {
    std::vector<StartResponseHandler> handlers;
    {
        auto& s = TheState();
        std::lock_guard lock(s.mutex);
        handlers = s.startHandlers;
    }
    // Handlers run in registration order. One that registers another would lock the same
    // non-recursive mutex, hence the released lock; the newcomer is not in this copy and first
    // hears the next raise. Empty handlers are skipped, as calling an empty std::function throws.
    for (const auto& handler : handlers)
        if (handler) handler(success);
    return static_cast<int>(handlers.size());
}

int LeanplumSdk::RaiseMessageDisplayed(const std::string& context) {
    std::vector<MessageHandler> handlers;
    {
        auto& s = TheState();
        std::lock_guard lock(s.mutex);
        handlers = s.messageHandlers;
    }
    for (const auto& handler : handlers)
        if (handler) handler(context);
    return static_cast<int>(handlers.size());
}

bool LeanplumSdk::Started() {
    auto& s = TheState();
    std::lock_guard lock(s.mutex);
    return s.started;
}

// A raise already under way works on its own copy, so a Reset called from a handler does not stop
// the handlers after it.
void LeanplumSdk::Reset() {
    {
        auto& s = TheState();
        std::lock_guard lock(s.mutex);
        s.startHandlers.clear();
        s.messageHandlers.clear();
        s.started = false;
    }
    Recorder().Clear();
}

} // namespace Platform::Sdk
