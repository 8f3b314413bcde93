/*
 * Plays the social SDK from one process-wide state: the script decides how each call ends, and the
 * state remembers the login, the token and a log-out in progress. Log-in and log-out change that
 * state directly, while a log-out may need several IsLoggedIn polls before it shows. Graph queries
 * need a logged-in user, a graph address and an engine, and their answers come back through
 * ReadGraphAnswer. Reset starts a new generation, which delayed work compares with its own before
 * it touches the state.
 */
#include "platform/sdk/FacebookSdk.h"

#include <memory>
#include <utility>

#include "platform/engine/Engine.h"
#include "platform/json/OutsideJson.h"
#include "platform/net/WebRequestOperation.h"

namespace Platform::Sdk {
namespace {

struct State {
    FacebookSdkScript script;
    bool initialized = false;
    bool loggedIn = false;
    FacebookAccessToken token;
    // Polls left before a pending log-out shows; none: the user never goes.
    std::optional<int> logoutPollsLeft;
    bool logoutPending = false;
    // Raised once a request is sent and lowered when its answer arrives in the same generation.
    int graphInFlight = 0;
    // Answers of an earlier generation arrive after a Reset and are dropped.
    long generation = 0;
};

State& TheState() {
    static State state;
    return state;
}

FacebookAccessToken TokenFromScript(const FacebookSdkScript& script) {
    return {script.accessToken, script.expiresAt, script.userId};
}

// Graph paths bring their own leading slash: a base ending in "graph//" joined with "/me" gives
// "graph/me". A base of slashes alone becomes empty.
std::string TrimmedBase(std::string address) {
    while (!address.empty() && address.back() == '/') address.pop_back();
    return address;
}

// The graph's own error text when the answer carries one ({"error": {"message": ...}}).
std::string GraphError(const Net::HttpResponse& response, const nlohmann::ordered_json& body) {
    // Each level is checked before it is read, because the body comes from outside and may have
    // another shape. With no usable message a status of 500 gives "HTTP 500".
    if (body.is_object()) {
        auto error = body.find("error");
        if (error != body.end() && error->is_object()) {
            auto message = error->find("message");
            if (message != error->end() && message->is_string() && !message->get<std::string>().empty())
                return message->get<std::string>();
        }
    }
    return "HTTP " + std::to_string(response.statusCode);
}

} // namespace

FacebookGraphResult FacebookSdk::ReadGraphAnswer(const Net::HttpResponse& response) {
    FacebookGraphResult result;
    // The checks run from the outside in: transport, then status, then shape. Without a completed
    // exchange neither the status nor the body means anything.
    if (response.kind != Net::HttpResultKind::Success) {
        result.Error = std::string(Net::ResultKindName(response.kind)) + ": " + response.errorMessage;
        return result;
    }
    // The graph is outside: its answer gets the same limits as every other outside JSON.
    auto body = Json::TryParse<nlohmann::ordered_json>(response.body).value_or(nlohmann::ordered_json());
    // Tested before the body's shape, so a 404 with an HTML page reports "HTTP 404" and not a
    // malformed answer. Text that does not parse has become a null value by now, which GraphError
    // accepts.
    if (response.statusCode < 200 || response.statusCode >= 300) {
        result.Error = GraphError(response, body);
        return result;
    }
    if (!body.is_object()) {
        result.Error = "malformed graph answer";
        return result;
    }
    result.ResultDictionary = std::move(body);
    return result;
}

SdkRecorder& FacebookSdk::Recorder() {
    static SdkRecorder recorder("facebook-outbox.jsonl");
    return recorder;
}

bool FacebookSdk::IsInitialized() { return TheState().initialized; }

static Routine FinishInitLater(int frames, long generation, FacebookSdk::InitDelegate onInitComplete) {
    for (int i = 0; i < frames; ++i) co_await Wait::NextFrame();
    auto& s = TheState();
    // A Reset during the wait makes this start obsolete: the flag stays as Reset left it and the
    // callback is not run.
    if (generation != s.generation) co_return;
    // The script is read here, after the wait, so a SetScript made meanwhile decides the outcome.
    s.initialized = s.script.initializes;
    if (onInitComplete) onInitComplete();
}

void FacebookSdk::Init(InitDelegate onInitComplete) {
    auto& s = TheState();
    Recorder().Record("init");
    if (s.script.initFrames > 0) {
        // Waiting for frames needs an engine to run the routine; without one the initialisation
        // finishes at once, whatever initFrames says.
        if (Engine* engine = Engine::Current()) {
            engine->RunRoutine(FinishInitLater(s.script.initFrames, s.generation, std::move(onInitComplete)));
            return;
        }
    }
    // The callback runs even when the script refuses initialisation, so callers must ask
    // IsInitialized for the result.
    s.initialized = s.script.initializes;
    if (onInitComplete) onInitComplete();
}

void FacebookSdk::ActivateApp() { Recorder().Record("activateApp"); }

bool FacebookSdk::IsLoggedIn() {
    auto& s = TheState();
    // This query also drives a pending log-out. With 2 polls left, two calls still answer true and
    // count down to 0, and the third clears the login and the token. An empty count keeps the user
    // logged in.
    if (s.loggedIn && s.logoutPending && s.logoutPollsLeft) {
        if (*s.logoutPollsLeft <= 0) {
            s.loggedIn = false;
            s.logoutPending = false;
            s.token = {};
        } else {
            --*s.logoutPollsLeft;
        }
    }
    return s.loggedIn;
}

std::optional<FacebookAccessToken> FacebookSdk::CurrentAccessToken() {
    // Read without polling, so asking for the token does not count as a log-out poll.
    if (!TheState().loggedIn) return std::nullopt;
    return TheState().token;
}

void FacebookSdk::LogInWithReadPermissions(const std::vector<std::string>& permissions, LoginCallback callback) {
    auto& s = TheState();
    Recorder().Record("logInWithReadPermissions", nlohmann::ordered_json::array({nlohmann::ordered_json(permissions)}));
    FacebookLoginResult result;
    // Only success touches the stored login; a cancelled or failed attempt leaves an earlier user
    // and token in place.
    switch (s.script.login) {
    case FacebookLoginOutcome::Success:
        s.loggedIn = true;
        // A new log-in cancels a log-out still counting down, which would otherwise remove the new
        // user after a few polls.
        s.logoutPending = false;
        s.token = TokenFromScript(s.script);
        result.AccessToken = s.token;
        break;
    case FacebookLoginOutcome::Cancelled:
        result.Cancelled = true;
        break;
    case FacebookLoginOutcome::Failed:
        result.Error = s.script.loginError;
        break;
    }
    if (callback) callback(result);
}

void FacebookSdk::API(const std::string& path, GraphCallback callback) {
    auto& s = TheState();
    Recorder().Record("api", {path, "GET"});
    // Failures found before sending reach the callback before API returns, unlike graph answers,
    // so callers must be ready for both.
    auto fail = [&](std::string error) {
        FacebookGraphResult result;
        result.Error = std::move(error);
        if (callback) callback(result);
    };
    Engine* engine = Engine::Current();
    if (!s.loggedIn || s.token.TokenString.empty()) return fail("no access token: nobody is logged in");
    if (s.script.graphAddress.empty()) return fail("no graph address is set");
    if (!engine) return fail("no engine to run the request");
    Net::HttpRequest request(Net::HttpVerb::Get, TrimmedBase(s.script.graphAddress) + path,
                             {{"Authorization", "Bearer " + s.token.TokenString}, {"Accept", "application/json"}});
    auto operation = Net::WebRequestOperation::Send(*engine, std::move(request));
    ++s.graphInFlight;
    // Captured by value at sending time, to be compared with the state's generation when the
    // answer arrives.
    long generation = s.generation;
    operation->OnCompleted([operation, callback = std::move(callback), generation] {
        auto& state = TheState();
        // Reset has already set the count to zero, so lowering it for an old answer would make it
        // negative.
        if (generation != state.generation) return;
        --state.graphInFlight;
        if (callback) callback(ReadGraphAnswer(operation->Response()));
    });
}

void FacebookSdk::LogOut() {
    auto& s = TheState();
    Recorder().Record("logOut");
    if (!s.loggedIn) return;
    s.logoutPending = true;
    s.logoutPollsLeft = s.script.logoutPolls;
    // With zero polls the query is called for its effect: it ends the login now. Otherwise
    // CurrentAccessToken, which does not poll, would still hand out the token.
    if (s.logoutPollsLeft && *s.logoutPollsLeft == 0) IsLoggedIn();
}

void FacebookSdk::SetScript(FacebookSdkScript script) { TheState().script = std::move(script); }

FacebookSdkScript FacebookSdk::Script() { return TheState().script; }

int FacebookSdk::GraphRequestsInFlight() { return TheState().graphInFlight; }

void FacebookSdk::Reset() {
    auto& s = TheState();
    // The script and the raised generation are saved first because assigning a fresh State wipes
    // both. Going back to generation 0 could let an old answer match again.
    FacebookSdkScript script = s.script;
    long generation = s.generation + 1;
    s = State{};
    s.script = std::move(script);
    s.generation = generation;
    s.loggedIn = s.script.loggedInAtStart;
    if (s.loggedIn) s.token = TokenFromScript(s.script);
    Recorder().Clear();
}

} // namespace Platform::Sdk
