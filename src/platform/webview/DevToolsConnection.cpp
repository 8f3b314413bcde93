/*
 * Numbers the commands to the browser, matches its answers to them and passes its events on. Send
 * files each command under a new id; Pump takes what arrived, Dispatch sorts it into answers and
 * events, and AnswerLate then takes out the commands past their deadline. The methods share
 * failure_: it is empty while the connection is usable, and the first reason set stays. The owner
 * has to call RunLater as well as Pump, because refused commands and failed writes are reported
 * through the deferred work.
 */
#include "platform/webview/DevToolsConnection.h"

#include "platform/json/OutsideJson.h"
#include "platform/log/Log.h"

namespace Platform::WebView {

using nlohmann::json;

// The result points into `object` and is valid only while that lives unchanged. A member holding
// JSON null still gives a pointer; only an absent key or a non-object gives nullptr.
const json* Member(const json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// An absent member, one of another type and an empty text all come back as "".
std::string TextOf(const json& object, const char* key) {
    const json* m = Member(object, key);
    return m && m->is_string() ? m->get<std::string>() : std::string();
}

DevToolsConnection::DevToolsConnection(BrowserSettings browser, std::chrono::milliseconds commandTimeout)
    : settings_(std::move(browser)), commandTimeout_(commandTimeout) {}

// Open replies are not run here; they are dropped together with pending_.
DevToolsConnection::~DevToolsConnection() { browser_.Stop(); }

bool DevToolsConnection::EnsureStarted() {
    // Tested before started_, which is also true after a failed start and after FailUnstarted.
    if (!failure_.empty()) return false;
    if (started_) return true;
    started_ = true;
    std::string error;
    if (!browser_.Start(settings_, &error)) {
        Fail(error);
        return false;
    }
    Log::Info("web view: browser started");
    return true;
}

// Unlike Fail, this neither logs nor calls onFailed_; later commands get the reason through Later.
void DevToolsConnection::FailUnstarted(const std::string& reason) {
    started_ = true;
    if (failure_.empty()) failure_ = reason;
}

void DevToolsConnection::Send(const std::string& method, json params, const std::string& sessionId, Reply reply) {
    if (!EnsureStarted()) {
        if (reply) Later([reply = std::move(reply), why = failure_] { reply(nullptr, why); });
        return;
    }
    int id = ++nextId_;
    json message = {{"id", id}, {"method", method}, {"params", std::move(params)}};
    if (!sessionId.empty()) message["sessionId"] = sessionId;
    // Filed before the write, so that when the write fails, the deferred Fail finds this command
    // among the open ones and answers it too.
    pending_[id] = Pending{sessionId, Clock::now() + commandTimeout_, std::move(reply)};
    if (!browser_.Send(message.dump())) Later([this] { Fail("the browser does not take commands"); });
}

void DevToolsConnection::FailSession(const std::string& sessionId, const std::string& reason) {
    // Commands to the browser itself carry an empty session id; without this check they would all
    // match.
    if (sessionId.empty()) return;
    // Replies are collected first and run after the loop, because a reply may send a new command
    // and so change pending_ during the walk.
    std::vector<Reply> open;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->second.sessionId == sessionId) {
            if (it->second.reply) open.push_back(std::move(it->second.reply));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& reply : open) reply(nullptr, reason);
}

void DevToolsConnection::Fail(const std::string& reason, bool expected) {
    if (!failure_.empty()) return;
    // An empty reason needs a stand-by text, since an empty failure_ means the connection still
    // works.
    failure_ = reason.empty() ? std::string("the browser ended") : reason;
    if (quiet_) {
    } else if (expected) {
        Log::Info("web view: " + failure_);
    } else {
        Log::Error("web view: " + failure_);
    }
    browser_.Stop();
    // By now failure_ is set and the open commands are moved out, so a reply that calls Send is
    // refused through Later and cannot disturb this loop.
    auto open = std::move(pending_);
    pending_.clear();
    for (auto& [id, p] : open)
        if (p.reply) p.reply(nullptr, failure_);
    if (onFailed_) onFailed_(failure_);
}

void DevToolsConnection::Dispatch(const std::string& text) {
    std::string fault;
    auto parsed = Json::TryParse(text, &fault);
    if (!parsed || !parsed->is_object()) {
        Log::Warning("web view: an unreadable browser message was skipped" + (fault.empty() ? "" : ": " + fault));
        return;
    }
    const json& message = *parsed;
    if (const json* id = Member(message, "id")) {
        if (!id->is_number_integer()) return;
        auto it = pending_.find(id->get<int>());
        // An id no longer open, such as that of a command already given up as late, is ignored;
        // this keeps a second answer from reaching its caller.
        if (it == pending_.end()) return;
        // Only an answer to one of our commands shows that the browser is up.
        heardFromBrowser_ = true;
        Reply reply = std::move(it->second.reply);
        // Erased before the reply runs, so a reply that leads to Fail or FailSession cannot be
        // answered again.
        pending_.erase(it);
        if (!reply) return;
        if (const json* error = Member(message, "error")) {
            std::string text = TextOf(*error, "message");
            reply(nullptr, text.empty() ? "the browser refused the command" : text);
        } else if (const json* result = Member(message, "result"); result && result->is_object()) {
            reply(result, "");
        } else {
            reply(nullptr, "the browser's answer had no result");
        }
        return;
    }
    std::string method = TextOf(message, "method");
    if (method.empty() || !onEvent_) return;
    static const json kEmpty = json::object();
    const json* params = Member(message, "params");
    // Handlers can rely on an object even when the event came without parameters.
    if (!params || !params->is_object()) params = &kEmpty;
    onEvent_(TextOf(message, "sessionId"), method, *params);
}

void DevToolsConnection::AnswerLate(Clock::time_point now) {
    std::vector<Reply> late;
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (now > it->second.deadline) {
            if (it->second.reply) late.push_back(std::move(it->second.reply));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    if (!late.empty() && !heardFromBrowser_ && failure_.empty()) {
        Fail("the browser did not start in time");
    } else {
        for (auto& reply : late) reply(nullptr, "the browser did not answer in time");
    }
}

void DevToolsConnection::Pump() {
    if (started_ && failure_.empty()) {
        auto inbound = browser_.Take();
        // Messages are handled before the closed flag, so answers the browser gave before it ended
        // still reach their callers. A handler may fail the connection midway; the rest of the
        // batch is then dropped.
        for (auto& text : inbound.messages) {
            Dispatch(text);
            if (!failure_.empty()) break;
        }
        if (inbound.closed && failure_.empty()) Fail("the browser ended (" + inbound.closeReason + ")");
    }
    // Runs after the dispatch, so an answer read in this round counts even if its deadline has
    // just passed.
    AnswerLate(Clock::now());
}

void DevToolsConnection::RunLater() {
    // Work added by these calls lands in the emptied list and waits for the next RunLater, so a
    // reply that keeps sending cannot hold the loop here.
    auto work = std::move(deferred_);
    deferred_.clear();
    for (auto& w : work) w();
}

} // namespace Platform::WebView
