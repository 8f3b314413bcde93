/*
 * Drives one browser page over the DevTools connection, from making its target to closing it, and
 * turns the browser's replies and events into load, message and page-gone callbacks. Work given
 * before the session exists waits in untilAttached_, and a navigation then also waits in
 * afterSetup_ until the setup commands are answered. A load ends through FinishLoad, which the
 * navigation reply, the lifecycle event, the deadline, a newer load or the loss of the page can
 * reach first. Replies hold weak pointers and compare serials, so an answer that comes late cannot
 * touch a newer load or a destroyed page.
 */
#include "platform/webview/ChromiumPage.h"

#include "platform/log/Log.h"

#include <openssl/evp.h>

namespace Platform::WebView {

using nlohmann::json;

namespace {

// Turns the reply to Runtime.evaluate into a result. An exception is looked for before the value,
// because the answer to a script that threw carries a result object too. The exception's own
// description is preferred, since the outer text is often as bare as "Uncaught".
EvaluateResult ReadEvaluation(const json* result, const std::string& error) {
    if (!result) return {false, nullptr, error};
    if (const json* details = Member(*result, "exceptionDetails")) {
        std::string text;
        if (const json* exception = Member(*details, "exception")) text = TextOf(*exception, "description");
        if (text.empty()) text = TextOf(*details, "text");
        return {false, nullptr, text.empty() ? "the script failed" : text};
    }
    const json* remote = Member(*result, "result");
    if (!remote) return {false, nullptr, "the browser's answer had no value"};
    if (const json* value = Member(*remote, "value")) return {true, std::make_shared<const json>(*value), ""};
    // Numbers such as NaN or Infinity arrive under this key and have no value member, so they
    // become an error that names them instead of a silent null.
    if (Member(*remote, "unserializableValue"))
        return {false, nullptr, "the result has no JSON form (" + TextOf(*remote, "unserializableValue") + ")"};
    // A script that ends in undefined has neither member; it counts as a success with JSON null.
    return {true, std::make_shared<const json>(nullptr), ""};
}

// Four characters give three bytes, and EVP_DecodeBlock counts the bytes that padding stands for
// as zeros, so they are cut off afterwards. "QUI=" decodes to n = 3 with one padding character,
// which leaves the two bytes "AB". A length that is no multiple of four is refused before
// decoding.
std::optional<std::string> DecodeBase64(const std::string& text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out(text.size() / 4 * 3, '\0');
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    size_t padding = 0;
    if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    out.resize(static_cast<size_t>(n) - padding);
    return out;
}

} // namespace

ChromiumPage::ChromiumPage(std::shared_ptr<ChromiumHost::Core> host) : host_(std::move(host)) {}

// Holds before attaching too: it says that nothing has failed, not that a session exists. Code
// that needs the session goes through WhenAttached.
bool ChromiumPage::Usable() const { return !destroyed_ && gone_.empty() && host_->connection.Failure().empty(); }

// The nearest cause wins: destroyed, then gone, then the connection's failure. Empty while the
// page is usable.
std::string ChromiumPage::Unusable() const {
    if (destroyed_) return "the web view was destroyed";
    if (!gone_.empty()) return "the page is gone: " + gone_;
    return host_->connection.Failure();
}

// Work also runs at once on an unusable page, since no attachment will come to release it. It must
// therefore check Usable itself and report the failure.
void ChromiumPage::WhenAttached(std::function<void()> work) {
    if (!sessionId_.empty() || !Usable()) work();
    else untilAttached_.push_back(std::move(work));
}

// Commands sent before attaching keep their order in the queue. On an unusable page the reply gets
// a null result and the reason, possibly before this method returns; on a destroyed page it is
// dropped without a call. Callers that must not be called back from within their own call use
// Later instead.
void ChromiumPage::Command(const std::string& method, json params, Reply reply) {
    std::weak_ptr<ChromiumPage> weak = weak_from_this();
    WhenAttached([weak, method, params = std::move(params), reply = std::move(reply)]() mutable {
        auto self = weak.lock();
        if (!self || self->destroyed_) return;
        if (!self->Usable()) {
            if (reply) reply(nullptr, self->Unusable());
            return;
        }
        // The session id is read here, when the work runs, because it may still have been empty
        // when the command was queued.
        self->host_->connection.Send(method, std::move(params), self->sessionId_,
                                     [weak, reply = std::move(reply)](const json* result, const std::string& error) {
                                         auto page = weak.lock();
                                         if (!page || page->destroyed_) return;
                                         if (reply) reply(result, error);
                                     });
    });
}

// The count rises at once, even if the command itself still waits for the session, so a load
// started right after it already sees it as open. A failed answer lowers the count like a good
// one, so a refused script does not hold navigations back.
void ChromiumPage::SetupCommand(const std::string& method, json params, Reply reply) {
    ++setupInFlight_;
    std::weak_ptr<ChromiumPage> weak = weak_from_this();
    auto done = [weak, reply = std::move(reply)](const json* result, const std::string& error) {
        auto self = weak.lock();
        if (!self) return;
        // The reply runs before the count drops, so a setup command it sends would keep the
        // waiting navigations waiting.
        if (reply) reply(result, error);
        if (--self->setupInFlight_ > 0) return;
        // The list is moved out first, because the work may call AfterSetup and change it during
        // the loop.
        auto work = std::move(self->afterSetup_);
        self->afterSetup_.clear();
        for (auto& w : work) w();
    };
    Command(method, std::move(params), std::move(done));
}

// On an unusable page the work runs despite open setup commands, so a waiting navigation can fail
// with the reason.
void ChromiumPage::AfterSetup(std::function<void()> work) {
    if (setupInFlight_ == 0 || !Usable()) work();
    else afterSetup_.push_back(std::move(work));
}

// Two steps on the browser's own session (empty id): make a blank target, then attach to it. Flat
// mode gives the page a session id that later commands carry over the same connection. A failure
// of either step ends in Gone, which also releases whatever was queued meanwhile.
void ChromiumPage::Create() {
    std::weak_ptr<ChromiumPage> weak = weak_from_this();
    host_->connection.Send("Target.createTarget", {{"url", "about:blank"}}, "", [weak](const json* result, const std::string& error) {
        auto self = weak.lock();
        if (!self) return;
        std::string targetId = result ? TextOf(*result, "targetId") : std::string();
        if (targetId.empty()) {
            self->Gone(error.empty() ? "the browser made no page" : "the page could not be made: " + error);
            return;
        }
        self->targetId_ = targetId;
        // Destroy had no target id to close while this answer was under way, so the new target is
        // closed here; otherwise it would stay open in the browser.
        if (self->destroyed_) {
            self->host_->connection.Send("Target.closeTarget", {{"targetId", targetId}}, "", nullptr);
            return;
        }
        self->host_->byTarget[targetId] = weak;
        self->host_->connection.Send("Target.attachToTarget", {{"targetId", targetId}, {"flatten", true}}, "",
                                     [weak](const json* result, const std::string& error) {
                                         auto page = weak.lock();
                                         if (!page || page->destroyed_) return;
                                         std::string sessionId = result ? TextOf(*result, "sessionId") : std::string();
                                         if (sessionId.empty()) {
                                             page->Gone("the page could not be attached: " + error);
                                             return;
                                         }
                                         page->Attached(sessionId);
                                     });
    });
}

// The order matters: the session id is set first so that the commands below go out at once, and
// the binding and capture script are sent before the queued work. A load queued earlier thus finds
// setupInFlight_ at two or more and waits for them.
void ChromiumPage::Attached(const std::string& session) {
    sessionId_ = session;
    host_->bySession[session] = weak_from_this();
    Command("Page.enable", json::object());
    Command("Page.setLifecycleEventsEnabled", {{"enabled", true}});
    Command("Runtime.enable", json::object());
    Command("Network.enable", json::object());
    Command("Inspector.enable", json::object());
    // The binding lives only in the app's world; the page's own scripts never see it.
    SetupCommand("Runtime.addBinding", {{"name", world_.bindingName}, {"executionContextName", world_.worldName}});
    SetupCommand("Page.addScriptToEvaluateOnNewDocument",
                 {{"source", world_.CaptureScript()}, {"worldName", world_.worldName}});
    auto work = std::move(untilAttached_);
    untilAttached_.clear();
    for (auto& w : work) w();
}

// The one exit of a load. The pending flag makes the first outcome win and is lowered before the
// callbacks, so a callback may start the next load without that one being taken for a replacement.
void ChromiumPage::FinishLoad(bool ok, const std::string& reason) {
    if (!load_.pending) return;
    load_.pending = false;
    auto lists = events_.Get();
    if (ok) {
        Log::Info("web view: loaded " + load_.address);
        lists->loadFinished.Invoke(load_.address);
    } else {
        if (!host_->connection.Quiet()) Log::Warning("web view: load of " + load_.address + " failed: " + reason);
        lists->loadFailed.Invoke(LoadFailure{load_.address, reason});
    }
}

// An HTTP error page fires its load event like any other document, so the stored error decides
// here between failure and success.
void ChromiumPage::EndLoadAtItsEvent() {
    if (!load_.httpError.empty()) FinishLoad(false, load_.httpError);
    else FinishLoad(true, "");
}

// The first reason stays; later calls do nothing. gone_ is set before the queues are released, so
// their commands are answered with the reason instead of being sent. A queued navigation fails its
// load that way, and the FinishLoad further down then finds nothing pending.
void ChromiumPage::Gone(const std::string& reason) {
    if (destroyed_ || !gone_.empty()) return;
    gone_ = reason;
    if (!host_->connection.Quiet()) Log::Warning("web view: page gone: " + reason);
    // A callback below may drop the last owner of the page, so it is kept alive until this method
    // returns.
    auto keep = shared_from_this();
    host_->connection.FailSession(sessionId_, "the page is gone: " + reason);
    auto waiting = std::move(untilAttached_);
    untilAttached_.clear();
    for (auto& w : waiting) w();
    auto afterSetup = std::move(afterSetup_);
    afterSetup_.clear();
    for (auto& w : afterSetup) w();
    FinishLoad(false, "the page is gone: " + reason);
    // The load-failed callback may have destroyed the view, which must then hear nothing more.
    if (destroyed_) return;
    events_.Get()->pageGone.Invoke(reason);
}

// Keeps contexts_ in step with the browser, since message checks and the choice of the app's world
// both rest on it. A context without an integer id is skipped, as later events could not refer to
// it.
void ChromiumPage::OnEvent(const std::string& method, const json& params) {
    if (method == "Runtime.executionContextCreated") {
        const json* context = Member(params, "context");
        const json* id = context ? Member(*context, "id") : nullptr;
        if (!id || !id->is_number_integer()) return;
        Context c;
        c.origin = TextOf(*context, "origin");
        c.name = TextOf(*context, "name");
        if (const json* aux = Member(*context, "auxData")) {
            c.frameId = TextOf(*aux, "frameId");
            const json* isDefault = Member(*aux, "isDefault");
            c.isDefault = isDefault && isDefault->is_boolean() && isDefault->get<bool>();
        }
        contexts_[id->get<long long>()] = c;
    } else if (method == "Runtime.executionContextDestroyed") {
        const json* id = Member(params, "executionContextId");
        if (id && id->is_number_integer()) contexts_.erase(id->get<long long>());
    } else if (method == "Runtime.executionContextsCleared") {
        contexts_.clear();
    } else if (method == "Runtime.bindingCalled") {
        OnBindingCalled(params);
    } else if (method == "Network.responseReceived") {
        OnResponse(params);
    } else if (method == "Page.lifecycleEvent") {
        OnLifecycle(params);
    } else if (method == "Inspector.targetCrashed") {
        Gone("the page's renderer crashed");
    } else if (method == "Inspector.detached") {
        Gone("the page was detached: " + TextOf(params, "reason"));
    }
}

// Walks from the highest context id down, so that of two default worlds listed for one frame, say
// 3 and 7, the origin of 7 is taken. Without a default world the calling context's own origin is
// used.
std::string ChromiumPage::OriginOfFrame(const std::string& frameId, const Context& fallback) const {
    // The document's own origin is that of its default world; an isolated world may report another.
    for (auto it = contexts_.rbegin(); it != contexts_.rend(); ++it)
        if (it->second.isDefault && it->second.frameId == frameId) return it->second.origin;
    return fallback.origin;
}

// A message passes three checks: the binding's name, a known context of the app's world in the
// main frame, and an origin given to Trust. The target id serves as the main frame's id, as
// Chromium uses one id for both. A call from a context already removed from contexts_ is refused
// too.
void ChromiumPage::OnBindingCalled(const json& params) {
    if (TextOf(params, "name") != world_.bindingName) return;
    const json* id = Member(params, "executionContextId");
    const json* payload = Member(params, "payload");
    if (!id || !id->is_number_integer() || !payload || !payload->is_string()) return;
    auto it = contexts_.find(id->get<long long>());
    if (it == contexts_.end() || it->second.name != world_.worldName || it->second.frameId != targetId_) {
        Log::Warning("web view: a page message from another frame was refused");
        return;
    }
    if (!trusted_.contains(OriginOfFrame(it->second.frameId, it->second))) {
        Log::Warning("web view: a page message from an untrusted origin was refused");
        return;
    }
    events_.Get()->message.Invoke(payload->get<std::string>());
}

// Remembers an HTTP error of the main document without ending the load; the load event does that.
// A 404 is kept as "the server answered HTTP 404". While the navigate reply is outstanding the
// loader is unknown, so the main frame's document response is accepted whatever its loader.
void ChromiumPage::OnResponse(const json& params) {
    if (TextOf(params, "type") != "Document" || TextOf(params, "frameId") != targetId_) return;
    const json* response = Member(params, "response");
    const json* status = response ? Member(*response, "status") : nullptr;
    if (!load_.pending || !status || !status->is_number()) return;
    double code = status->get<double>();
    if (code >= 400 && (load_.loaderId.empty() || load_.loaderId == TextOf(params, "loaderId")))
        load_.httpError = "the server answered HTTP " + std::to_string(static_cast<int>(code));
}

void ChromiumPage::OnLifecycle(const json& params) {
    // The load event of the main frame's document, matched to the load by its loader, so the
    // blank page's own or a previous document's cannot end it.
    if (!load_.pending || TextOf(params, "name") != "load" || TextOf(params, "frameId") != targetId_) return;
    std::string loaderId = TextOf(params, "loaderId");
    // The event can overtake the reply to Page.navigate, which names the loader. It is noted here,
    // and Navigate looks it up once the reply is in.
    if (!load_.replied) {
        load_.loadedEarly.insert(loaderId);
        return;
    }
    if (loaderId == load_.loaderId) EndLoadAtItsEvent();
}

// The load's time runs from here, so waiting for the session and the setup commands counts against
// loadTimeout. load_ keeps the address as cut for the log, while the navigation gets the full one.
void ChromiumPage::StartLoad(const std::string& address) {
    if (load_.pending) FinishLoad(false, "replaced by a new load");
    // The failure callback of the replaced load may have destroyed the page.
    if (destroyed_) return;
    load_ = Load{};
    load_.pending = true;
    load_.serial = ++loadSerial_;
    load_.address = AddressForLog(address);
    load_.deadline = Clock::now() + host_->settings.loadTimeout;
    Log::Info("web view: loading " + load_.address);
    int serial = load_.serial;
    std::weak_ptr<ChromiumPage> weak = weak_from_this();
    if (!Usable()) {
        // Failing through Later keeps the callback out of the caller's own Load call. The serial
        // stops it from failing a newer load started in between.
        host_->connection.Later([weak, serial] {
            auto self = weak.lock();
            if (self && self->load_.serial == serial) self->FinishLoad(false, self->Unusable());
        });
        return;
    }
    auto navigate = [weak, serial, address] {
        auto self = weak.lock();
        if (!self || self->load_.serial != serial || !self->load_.pending) return;
        self->Navigate(address, serial);
    };
    // Attachment comes first, setup second: Attached itself adds setup commands, so asking for an
    // idle setup before that could let the navigation go ahead of them.
    WhenAttached([weak, navigate] {
        if (auto self = weak.lock()) self->AfterSetup(navigate);
    });
}

void ChromiumPage::Navigate(const std::string& address, int serial) {
    std::weak_ptr<ChromiumPage> weak = weak_from_this();
    Command("Page.navigate", {{"url", address}}, [weak, serial](const json* result, const std::string& error) {
        auto self = weak.lock();
        if (!self || self->load_.serial != serial || !self->load_.pending) return;
        if (!result) {
            self->FinishLoad(false, error);
            return;
        }
        // A reply can be a success for the protocol and still carry a network error, such as a
        // name that does not resolve.
        std::string errorText = TextOf(*result, "errorText");
        if (!errorText.empty()) {
            self->FinishLoad(false, errorText);
            return;
        }
        self->load_.replied = true;
        self->load_.loaderId = TextOf(*result, "loaderId");
        // No new document: a move within the one loaded is complete at once.
        if (self->load_.loaderId.empty()) {
            self->FinishLoad(true, "");
            return;
        }
        if (self->load_.loadedEarly.contains(self->load_.loaderId)) self->EndLoadAtItsEvent();
    });
}

// A load at exactly its deadline still has time. The stop is sent before FinishLoad, because the
// failure callback may start a new load that a later stop would break off. A load event that
// arrives afterwards finds nothing pending and is ignored.
void ChromiumPage::CheckDeadline(Clock::time_point now) {
    if (!load_.pending || now <= load_.deadline) return;
    // The browser would go on waiting for the server; the page stays as it was.
    Command("Page.stopLoading", json::object());
    FinishLoad(false, "the page did not load in time");
}

// Without a worldName the script runs in the page's own world. It applies to documents made later,
// not to the one shown.
void ChromiumPage::AddStartScript(const std::string& script, ScriptWorld world) {
    json params = {{"source", script}};
    if (world == ScriptWorld::App) params["worldName"] = world_.worldName;
    SetupCommand("Page.addScriptToEvaluateOnNewDocument", std::move(params));
}

// The highest id is tried first, so the most recently made world is preferred. Empty before that
// world has been reported and after the contexts are cleared.
std::optional<long long> ChromiumPage::AppContext() const {
    for (auto it = contexts_.rbegin(); it != contexts_.rend(); ++it)
        if (it->second.name == world_.worldName && it->second.frameId == targetId_) return it->first;
    return std::nullopt;
}

// The reason is fixed now, but the callback runs later, outside the caller's call. It is dropped
// if the page is destroyed before then.
void ChromiumPage::FailLater(EvaluateCallback done) {
    std::weak_ptr<ChromiumPage> weak = weak_from_this();
    std::string why = Usable() ? "the page has no app scope yet (no document was loaded)" : Unusable();
    host_->connection.Later([weak, done = std::move(done), why] {
        auto page = weak.lock();
        if (page && !page->destroyed_ && done) done(EvaluateResult{false, nullptr, why});
    });
}

// The result comes back as JSON by value, and a promise is awaited before the answer. A script for
// the app's world needs that world's context id, which changes from document to document; one for
// the page's world names no context and runs in the main frame's default one.
void ChromiumPage::Evaluate(const std::string& script, ScriptWorld world, EvaluateCallback done) {
    if (destroyed_) return;
    if (!Usable()) return FailLater(std::move(done));
    json params = {{"expression", script}, {"returnByValue", true}, {"awaitPromise", true}};
    if (world == ScriptWorld::App) {
        // Chosen when the command goes out: the context may only be known once attached.
        std::weak_ptr<ChromiumPage> weak = weak_from_this();
        WhenAttached([weak, params = std::move(params), done = std::move(done)]() mutable {
            auto self = weak.lock();
            if (!self || self->destroyed_) return;
            auto context = self->AppContext();
            if (!context || !self->Usable()) return self->FailLater(std::move(done));
            params["contextId"] = *context;
            self->Command("Runtime.evaluate", std::move(params),
                          [done = std::move(done)](const json* result, const std::string& error) {
                              if (done) done(ReadEvaluation(result, error));
                          });
        });
        return;
    }
    Command("Runtime.evaluate", std::move(params), [done = std::move(done)](const json* result, const std::string& error) {
        if (done) done(ReadEvaluation(result, error));
    });
}

// Both roads end in the same answer function, so a page that cannot serve, a refused command and
// an empty or undecodable picture all reach the callback as a failed result.
void ChromiumPage::Screenshot(ScreenshotCallback done) {
    if (destroyed_) return;
    auto answer = [done = std::move(done)](const json* result, const std::string& error) {
        if (!done) return;
        if (!result) return done(ScreenshotResult{false, "", error});
        auto png = DecodeBase64(TextOf(*result, "data"));
        if (!png || png->empty()) return done(ScreenshotResult{false, "", "the browser sent no picture"});
        done(ScreenshotResult{true, std::move(*png), ""});
    };
    if (!Usable()) {
        std::string why = Unusable();
        host_->connection.Later([weak = weak_from_this(), answer, why] {
            auto page = weak.lock();
            if (page && !page->destroyed_) answer(nullptr, why);
        });
        return;
    }
    Command("Page.captureScreenshot", {{"format", "png"}}, std::move(answer));
}

// The frame is remembered even when it is empty, but the browser keeps its last size then. A scale
// factor of 1 makes one page unit one pixel, whatever the screen's own scale.
void ChromiumPage::SetFrame(const Frame& f) {
    frame = f;
    if (f.width > 0 && f.height > 0)
        Command("Emulation.setDeviceMetricsOverride",
                {{"width", f.width}, {"height", f.height}, {"deviceScaleFactor", 1}, {"mobile", false}});
}

// The serial tells which registration is current. If alpha goes to 0.5 and then 0.2 before the
// first answer, that answer carries serial 1 against a count of 2, so its script is removed again
// and the second one's id is kept.
void ChromiumPage::SetAppearance(bool v, float a) {
    if (v == visible && a == alpha) return;
    visible = v;
    alpha = a;
    std::string script = AppearanceScript(visible, alpha);
    int serial = ++appearanceSerial_;
    // Later documents take it at their start; the one shown now takes it at once.
    if (!appearanceScriptId_.empty()) {
        Command("Page.removeScriptToEvaluateOnNewDocument", {{"identifier", appearanceScriptId_}});
        appearanceScriptId_.clear();
    }
    // A fully opaque, visible page needs no start script, as new documents begin that way. The
    // current document still gets the script below, to undo an earlier change.
    if (!visible || alpha < 1) {
        std::weak_ptr<ChromiumPage> weak = weak_from_this();
        SetupCommand("Page.addScriptToEvaluateOnNewDocument", {{"source", script}, {"worldName", world_.worldName}},
                [weak, serial](const json* result, const std::string&) {
                    auto self = weak.lock();
                    if (!self || !result) return;
                    std::string id = TextOf(*result, "identifier");
                    if (serial == self->appearanceSerial_) self->appearanceScriptId_ = id;
                    else if (!id.empty())
                        self->Command("Page.removeScriptToEvaluateOnNewDocument", {{"identifier", id}});
                });
    }
    // No callback: without an app world yet this fails silently, and the start script covers the
    // next document.
    Evaluate(script, ScriptWorld::App, nullptr);
}

void ChromiumPage::SetBackground(const Rgba& color) {
    background = color;
    Command("Emulation.setDefaultBackgroundColorOverride",
            {{"color", {{"r", color.r}, {"g", color.g}, {"b", color.b}, {"a", color.a}}}});
}

// The browser clears in its own time; a later load waits for it to be done.
void ChromiumPage::ClearCache() { SetupCommand("Network.clearBrowserCache", json::object()); }

// Nothing is reported here; the crash comes back as Inspector.targetCrashed and ends in Gone.
void ChromiumPage::Crash() { Command("Page.crash", json::object()); }

// The flag goes up first, so replies still under way and later commands are dropped. The close
// goes straight to the connection, because Command would refuse it by now. If the target has no id
// yet, Create's reply closes it.
void ChromiumPage::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    events_.Clear();
    untilAttached_.clear();
    if (!sessionId_.empty()) host_->bySession.erase(sessionId_);
    if (!targetId_.empty()) {
        host_->byTarget.erase(targetId_);
        if (host_->connection.Failure().empty())
            host_->connection.Send("Target.closeTarget", {{"targetId", targetId_}}, "", nullptr);
    }
}

} // namespace Platform::WebView
