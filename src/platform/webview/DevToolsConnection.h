#pragma once
// The DevTools protocol over one browser's pipe: numbered commands with a time limit each and
// exactly one answer (the browser's result, its error, or ours when it is late or gone), and the
// browser's events handed to the owner. The browser starts on the first command. Once it fails
// (could not start, ended, stopped answering), every open and later command fails with the reason.
// Threads: main thread only; replies and events run from Pump.
#include "platform/webview/BrowserProcess.h"

#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Platform::WebView {

class DevToolsConnection {
public:
    using Clock = std::chrono::steady_clock;
    // The result object, or null with the error text.
    using Reply = std::function<void(const nlohmann::json* result, const std::string& error)>;
    using EventHandler =
        std::function<void(const std::string& sessionId, const std::string& method, const nlohmann::json& params)>;

    DevToolsConnection(BrowserSettings browser, std::chrono::milliseconds commandTimeout);
    ~DevToolsConnection();
    DevToolsConnection(const DevToolsConnection&) = delete;
    DevToolsConnection& operator=(const DevToolsConnection&) = delete;

    void OnEvent(EventHandler handler) { onEvent_ = std::move(handler); }
    // Runs once, when the connection fails.
    void OnFailed(std::function<void(const std::string& reason)> handler) { onFailed_ = std::move(handler); }

    // False when the browser cannot be (or no longer is) served.
    bool EnsureStarted();
    // An empty session id addresses the browser itself. The reply never runs from inside Send.
    void Send(const std::string& method, nlohmann::json params, const std::string& sessionId, Reply reply);
    // Fails the open commands of one session at once (its page is gone).
    void FailSession(const std::string& sessionId, const std::string& reason);
    // Ends the browser; `expected` logs it as news rather than as an error.
    void Fail(const std::string& reason, bool expected = false);
    // Reads what arrived and answers late commands.
    void Pump();
    // Work put off so that no reply runs from inside the call that caused it; run by RunLater.
    void Later(std::function<void()> work) { deferred_.push_back(std::move(work)); }
    void RunLater();

    bool Started() const { return started_; }
    // Nothing more is logged (the process is ending).
    void SetQuiet() { quiet_ = true; }
    bool Quiet() const { return quiet_; }
    const std::string& Failure() const { return failure_; }
    int BrowserPid() const { return browser_.Pid(); }
    // Marks the connection failed without a browser ever started.
    void FailUnstarted(const std::string& reason);

private:
    struct Pending {
        std::string sessionId;
        Clock::time_point deadline;
        Reply reply;
    };
    void Dispatch(const std::string& text);
    void AnswerLate(Clock::time_point now);

    BrowserSettings settings_;
    std::chrono::milliseconds commandTimeout_;
    BrowserProcess browser_;
    bool started_ = false;
    bool heardFromBrowser_ = false;
    bool quiet_ = false;
    std::string failure_;
    int nextId_ = 0;
    std::map<int, Pending> pending_;
    std::vector<std::function<void()>> deferred_;
    EventHandler onEvent_;
    std::function<void(const std::string&)> onFailed_;
};

// Reading members of the browser's JSON without trusting its shape.
const nlohmann::json* Member(const nlohmann::json& object, const char* key);
std::string TextOf(const nlohmann::json& object, const char* key);

} // namespace Platform::WebView
