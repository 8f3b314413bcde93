#pragma once
// The social network's SDK stand-in. It offers the calls the app makes of the real SDK and
// behaves as its script says (FacebookSdkScript): whether initialisation succeeds, how a log-in
// ends, how many polls a log-out takes. Graph queries are real HTTP GETs to the script's graph
// address, sent through the shared HTTP client with the access token in the Authorization header
// (never in the address). Calls are recorded in order (SdkRecorder, outbox "facebook-outbox.jsonl");
// tokens are never recorded or logged.
//
// Main thread only. Initialisation and log-in answer at once, on the calling thread; graph
// answers arrive on the main thread, from the frame loop.
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/net/HttpClient.h"
#include "platform/sdk/FacebookSdkScript.h"
#include "platform/sdk/SdkRecorder.h"

namespace Platform::Sdk {

struct FacebookAccessToken {
    std::string TokenString;
    std::chrono::system_clock::time_point ExpirationTime;
    std::string UserId;
};

struct FacebookLoginResult {
    FacebookAccessToken AccessToken; // empty unless the log-in succeeded
    std::string Error;               // empty unless it failed
    bool Cancelled = false;
};

struct FacebookGraphResult {
    std::string Error;                                           // empty on success
    nlohmann::ordered_json ResultDictionary = nlohmann::ordered_json::object(); // the answer's members
};

class FacebookSdk {
public:
    using InitDelegate = std::function<void()>;
    using LoginCallback = std::function<void(const FacebookLoginResult&)>;
    using GraphCallback = std::function<void(const FacebookGraphResult&)>;

    FacebookSdk() = delete;

    static bool IsInitialized();
    static void Init(InitDelegate onInitComplete);
    static void ActivateApp();
    static bool IsLoggedIn();
    // The logged-in user's token; nullopt while nobody is logged in.
    static std::optional<FacebookAccessToken> CurrentAccessToken();
    static void LogInWithReadPermissions(const std::vector<std::string>& permissions, LoginCallback callback);
    // path: "/me/?fields=email"; appended to the graph address.
    static void API(const std::string& path, GraphCallback callback);
    static void LogOut();

    // A graph answer as the SDK hands it over: the answer's members, or the error it carries.
    static FacebookGraphResult ReadGraphAnswer(const Net::HttpResponse& response);

    // The behaviour from now on; a logged-in user at start takes effect at the next Reset.
    static void SetScript(FacebookSdkScript script);
    static FacebookSdkScript Script();
    // Graph requests sent and not yet answered.
    static int GraphRequestsInFlight();

    static SdkRecorder& Recorder();
    // Back to the script's start: not initialised, logged in only when the script says so, no
    // recorded calls (the outbox file stays). Answers still on their way are dropped.
    static void Reset();
};

} // namespace Platform::Sdk
