#include "platform/webview/ChromiumHost.h"

#include "platform/json/OutsideJson.h"
#include "platform/log/Log.h"
#include "platform/webview/WebViewEvents.h"

#include <map>
#include <random>
#include <set>
#include <vector>

#include <nlohmann/json.hpp>

namespace Platform::WebView {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

const json* Member(const json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::string TextOf(const json& object, const char* key) {
    const json* m = Member(object, key);
    return m && m->is_string() ? m->get<std::string>() : std::string();
}

std::string RandomName() {
    std::random_device device;
    std::uniform_int_distribution<unsigned> digit(0, 15);
    std::string name = "__kestroBinding";
    for (int i = 0; i < 24; ++i) name.push_back("0123456789abcdef"[digit(device)]);
    return name;
}

// Takes the binding out of the page's global scope and leaves only the message function, which
// cannot be replaced by page code.
std::string CaptureScript(const std::string& binding) {
    json name = binding;
    json function = kMessageFunction;
    return "(() => { const name = " + name.dump() + "; const post = globalThis[name];"
           " if (typeof post !== 'function') return; delete globalThis[name];"
           " Object.defineProperty(globalThis, " + function.dump() +
           ", { value: (m) => post(String(m)), writable: false, configurable: false,"
           " enumerable: false }); })();";
}

} // namespace

std::string AddressForLog(const std::string& address) {
    return address.substr(0, address.find_first_of("?#"));
}

struct ViewCore;

struct ChromiumHost::Core : std::enable_shared_from_this<ChromiumHost::Core> {
    using Reply = std::function<void(const json* result, const std::string& error)>;
    struct Pending {
        std::string sessionId;
        Clock::time_point deadline;
        Reply reply;
    };

    ChromiumSettings settings;
    BrowserProcess browser;
    bool started = false;
    bool heardFromBrowser = false;
    bool quiet = false; // nothing more is logged
    std::string failure;
    int nextId = 0;
    std::map<int, Pending> pending;
    std::map<std::string, std::weak_ptr<ViewCore>> bySession;
    std::map<std::string, std::weak_ptr<ViewCore>> byTarget;
    std::vector<std::weak_ptr<ViewCore>> views;
    std::vector<std::function<void()>> deferred;

    bool EnsureStarted();
    void Send(const std::string& method, json params, const std::string& sessionId, Reply reply);
    void Fail(const std::string& reason, bool expected = false);
    void FailSession(const std::string& sessionId, const std::string& reason);
    void Dispatch(const std::string& text);
    void Pump();
    void Later(std::function<void()> work) { deferred.push_back(std::move(work)); }
};

// One page target. Shared with the callbacks of its commands through weak pointers, so a view
// destroyed meanwhile is simply not called.
struct ViewCore : std::enable_shared_from_this<ViewCore> {
    std::shared_ptr<ChromiumHost::Core> host;
    WebViewEvents events;
    std::string binding = RandomName();
    std::string targetId;
    std::string sessionId;
    bool destroyed = false;
    std::string gone; // why the page is gone, or empty
    std::vector<std::function<void()>> untilAttached;
    std::set<std::string> trusted;
    struct Context {
        std::string frameId;
        std::string origin;
        bool isDefault = false;
    };
    std::map<long long, Context> contexts;

    struct Load {
        bool pending = false;
        int serial = 0;
        std::string address; // for the log and the callbacks
        std::string loaderId;
        bool replied = false;
        std::set<std::string> loadedEarly; // loaders whose load event came before the reply
        std::string httpError;
        Clock::time_point deadline;
    } load;

    Frame frame;
    bool visible = true;
    float alpha = 1.0f;
    Rgba background;

    bool Usable() const { return !destroyed && gone.empty() && host->failure.empty(); }
    std::string Unusable() const {
        if (destroyed) return "the web view was destroyed";
        if (!gone.empty()) return "the page is gone: " + gone;
        return host->failure;
    }

    // Runs now when attached, after attaching otherwise.
    void WhenAttached(std::function<void()> work) {
        if (!sessionId.empty() || !Usable()) work();
        else untilAttached.push_back(std::move(work));
    }

    void Command(const std::string& method, json params, ChromiumHost::Core::Reply reply = nullptr) {
        std::weak_ptr<ViewCore> weak = weak_from_this();
        WhenAttached([weak, method, params = std::move(params), reply = std::move(reply)]() mutable {
            auto self = weak.lock();
            if (!self || self->destroyed) return;
            if (!self->Usable()) {
                if (reply) reply(nullptr, self->Unusable());
                return;
            }
            self->host->Send(method, std::move(params), self->sessionId,
                             [weak, reply = std::move(reply)](const json* result, const std::string& error) {
                                 auto view = weak.lock();
                                 if (!view || view->destroyed) return;
                                 if (reply) reply(result, error);
                             });
        });
    }

    void Create() {
        std::weak_ptr<ViewCore> weak = weak_from_this();
        host->Send("Target.createTarget", {{"url", "about:blank"}}, "", [weak](const json* result, const std::string& error) {
            auto self = weak.lock();
            if (!self) return;
            std::string targetId = result ? TextOf(*result, "targetId") : std::string();
            if (targetId.empty()) {
                self->Gone(error.empty() ? "the browser made no page" : "the page could not be made: " + error);
                return;
            }
            self->targetId = targetId;
            if (self->destroyed) {
                self->host->Send("Target.closeTarget", {{"targetId", targetId}}, "", nullptr);
                return;
            }
            self->host->byTarget[targetId] = weak;
            self->host->Send("Target.attachToTarget", {{"targetId", targetId}, {"flatten", true}}, "",
                             [weak](const json* result, const std::string& error) {
                                 auto view = weak.lock();
                                 if (!view || view->destroyed) return;
                                 std::string sessionId = result ? TextOf(*result, "sessionId") : std::string();
                                 if (sessionId.empty()) {
                                     view->Gone("the page could not be attached: " + error);
                                     return;
                                 }
                                 view->Attached(sessionId);
                             });
        });
    }

    void Attached(const std::string& session) {
        sessionId = session;
        host->bySession[session] = weak_from_this();
        Command("Page.enable", json::object());
        Command("Page.setLifecycleEventsEnabled", {{"enabled", true}});
        Command("Runtime.enable", json::object());
        Command("Network.enable", json::object());
        Command("Inspector.enable", json::object());
        Command("Runtime.addBinding", {{"name", binding}});
        Command("Page.addScriptToEvaluateOnNewDocument", {{"source", CaptureScript(binding)}});
        auto work = std::move(untilAttached);
        untilAttached.clear();
        for (auto& w : work) w();
    }

    void FinishLoad(bool ok, const std::string& reason) {
        if (!load.pending) return;
        load.pending = false;
        auto lists = events.Get();
        if (ok) {
            Log::Info("web view: loaded " + load.address);
            lists->loadFinished.Invoke(load.address);
        } else {
            if (!host->quiet) Log::Warning("web view: load of " + load.address + " failed: " + reason);
            lists->loadFailed.Invoke(LoadFailure{load.address, reason});
        }
    }

    void EndLoadAtItsEvent() {
        if (!load.httpError.empty()) FinishLoad(false, load.httpError);
        else FinishLoad(true, "");
    }

    void Gone(const std::string& reason) {
        if (destroyed || !gone.empty()) return;
        gone = reason;
        if (!host->quiet) Log::Warning("web view: page gone: " + reason);
        auto keep = shared_from_this();
        host->FailSession(sessionId, "the page is gone: " + reason);
        auto waiting = std::move(untilAttached);
        untilAttached.clear();
        for (auto& w : waiting) w();
        FinishLoad(false, "the page is gone: " + reason);
        if (destroyed) return;
        events.Get()->pageGone.Invoke(reason);
    }

    void OnEvent(const std::string& method, const json& params) {
        if (method == "Runtime.executionContextCreated") {
            const json* context = Member(params, "context");
            const json* id = context ? Member(*context, "id") : nullptr;
            if (!id || !id->is_number_integer()) return;
            Context c;
            c.origin = TextOf(*context, "origin");
            if (const json* aux = Member(*context, "auxData")) {
                c.frameId = TextOf(*aux, "frameId");
                const json* isDefault = Member(*aux, "isDefault");
                c.isDefault = isDefault && isDefault->is_boolean() && isDefault->get<bool>();
            }
            contexts[id->get<long long>()] = c;
        } else if (method == "Runtime.executionContextDestroyed") {
            const json* id = Member(params, "executionContextId");
            if (id && id->is_number_integer()) contexts.erase(id->get<long long>());
        } else if (method == "Runtime.executionContextsCleared") {
            contexts.clear();
        } else if (method == "Runtime.bindingCalled") {
            OnBindingCalled(params);
        } else if (method == "Network.responseReceived") {
            if (TextOf(params, "type") != "Document" || TextOf(params, "frameId") != targetId) return;
            const json* response = Member(params, "response");
            const json* status = response ? Member(*response, "status") : nullptr;
            if (!load.pending || !status || !status->is_number()) return;
            double code = status->get<double>();
            if (code >= 400 && (load.loaderId.empty() || load.loaderId == TextOf(params, "loaderId")))
                load.httpError = "the server answered HTTP " + std::to_string(static_cast<int>(code));
        } else if (method == "Page.lifecycleEvent") {
            // The load event of the main frame's document, matched to the load by its loader, so
            // the blank page's own or a previous document's cannot end it.
            if (!load.pending || TextOf(params, "name") != "load" || TextOf(params, "frameId") != targetId) return;
            std::string loaderId = TextOf(params, "loaderId");
            if (!load.replied) {
                load.loadedEarly.insert(loaderId);
                return;
            }
            if (loaderId == load.loaderId) EndLoadAtItsEvent();
        } else if (method == "Inspector.targetCrashed") {
            Gone("the page's renderer crashed");
        } else if (method == "Inspector.detached") {
            Gone("the page was detached: " + TextOf(params, "reason"));
        }
    }

    void OnBindingCalled(const json& params) {
        if (TextOf(params, "name") != binding) return;
        const json* id = Member(params, "executionContextId");
        const json* payload = Member(params, "payload");
        if (!id || !id->is_number_integer() || !payload || !payload->is_string()) return;
        auto it = contexts.find(id->get<long long>());
        if (it == contexts.end() || !it->second.isDefault || it->second.frameId != targetId) {
            Log::Warning("web view: a page message from another frame was refused");
            return;
        }
        if (!trusted.contains(it->second.origin)) {
            Log::Warning("web view: a page message from an untrusted origin was refused");
            return;
        }
        events.Get()->message.Invoke(payload->get<std::string>());
    }

    void StartLoad(const std::string& address) {
        if (load.pending) FinishLoad(false, "replaced by a new load");
        if (destroyed) return;
        load = Load{};
        load.pending = true;
        load.serial = ++loadSerial;
        load.address = AddressForLog(address);
        load.deadline = Clock::now() + host->settings.loadTimeout;
        Log::Info("web view: loading " + load.address);
        if (!Usable()) {
            std::weak_ptr<ViewCore> weak = weak_from_this();
            int serial = load.serial;
            host->Later([weak, serial] {
                auto self = weak.lock();
                if (self && self->load.serial == serial) self->FinishLoad(false, self->Unusable());
            });
            return;
        }
        int serial = load.serial;
        std::weak_ptr<ViewCore> weak = weak_from_this();
        Command("Page.navigate", {{"url", address}}, [weak, serial](const json* result, const std::string& error) {
            auto self = weak.lock();
            if (!self || self->load.serial != serial || !self->load.pending) return;
            if (!result) {
                self->FinishLoad(false, error);
                return;
            }
            std::string errorText = TextOf(*result, "errorText");
            if (!errorText.empty()) {
                self->FinishLoad(false, errorText);
                return;
            }
            self->load.replied = true;
            self->load.loaderId = TextOf(*result, "loaderId");
            // No new document: a move within the one loaded is complete at once.
            if (self->load.loaderId.empty()) {
                self->FinishLoad(true, "");
                return;
            }
            if (self->load.loadedEarly.contains(self->load.loaderId)) self->EndLoadAtItsEvent();
        });
    }

    void CheckDeadline(Clock::time_point now) {
        if (!load.pending || now <= load.deadline) return;
        // The browser would go on waiting for the server; the page stays as it was.
        Command("Page.stopLoading", json::object());
        FinishLoad(false, "the page did not load in time");
    }

    void Destroy() {
        if (destroyed) return;
        destroyed = true;
        events.Clear();
        untilAttached.clear();
        if (!sessionId.empty()) host->bySession.erase(sessionId);
        if (!targetId.empty()) {
            host->byTarget.erase(targetId);
            if (host->failure.empty()) host->Send("Target.closeTarget", {{"targetId", targetId}}, "", nullptr);
        }
    }

    int loadSerial = 0;
};

bool ChromiumHost::Core::EnsureStarted() {
    if (!failure.empty()) return false;
    if (started) return true;
    started = true;
    std::string error;
    if (!browser.Start(settings.browser, &error)) {
        Fail(error);
        return false;
    }
    Log::Info("web view: browser started");
    // Crashes of pages are reported on the browser's session too.
    Send("Target.setDiscoverTargets", {{"discover", true}}, "", nullptr);
    return true;
}

void ChromiumHost::Core::Send(const std::string& method, json params, const std::string& sessionId, Reply reply) {
    auto failLater = [this, &reply](std::string why) {
        if (reply) Later([reply = std::move(reply), why = std::move(why)] { reply(nullptr, why); });
    };
    if (!EnsureStarted()) return failLater(failure);
    int id = ++nextId;
    json message = {{"id", id}, {"method", method}, {"params", std::move(params)}};
    if (!sessionId.empty()) message["sessionId"] = sessionId;
    pending[id] = Pending{sessionId, Clock::now() + settings.commandTimeout, std::move(reply)};
    if (!browser.Send(message.dump())) {
        Later([this] { Fail("the browser does not take commands"); });
    }
}

void ChromiumHost::Core::FailSession(const std::string& sessionId, const std::string& reason) {
    if (sessionId.empty()) return;
    std::vector<Reply> open;
    for (auto it = pending.begin(); it != pending.end();) {
        if (it->second.sessionId == sessionId) {
            if (it->second.reply) open.push_back(std::move(it->second.reply));
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& reply : open) reply(nullptr, reason);
}

void ChromiumHost::Core::Fail(const std::string& reason, bool expected) {
    if (!failure.empty()) return;
    failure = reason.empty() ? std::string("the browser ended") : reason;
    if (quiet) {
    } else if (expected) {
        Log::Info("web view: " + failure);
    } else {
        Log::Error("web view: " + failure);
    }
    browser.Stop();
    auto open = std::move(pending);
    pending.clear();
    for (auto& [id, p] : open)
        if (p.reply) p.reply(nullptr, failure);
    for (auto& weak : views)
        if (auto view = weak.lock()) view->Gone(failure);
}

void ChromiumHost::Core::Dispatch(const std::string& text) {
    std::string fault;
    auto parsed = Json::TryParse(text, &fault);
    if (!parsed || !parsed->is_object()) {
        Log::Warning("web view: an unreadable browser message was skipped" + (fault.empty() ? "" : ": " + fault));
        return;
    }
    const json& message = *parsed;
    if (const json* id = Member(message, "id")) {
        if (!id->is_number_integer()) return;
        auto it = pending.find(id->get<int>());
        if (it == pending.end()) return;
        // Only an answer to one of our commands shows that the browser is up.
        heardFromBrowser = true;
        Reply reply = std::move(it->second.reply);
        pending.erase(it);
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
    if (method.empty()) return;
    static const json kEmpty = json::object();
    const json* params = Member(message, "params");
    if (!params || !params->is_object()) params = &kEmpty;
    std::string sessionId = TextOf(message, "sessionId");
    if (!sessionId.empty()) {
        auto it = bySession.find(sessionId);
        if (it == bySession.end()) return;
        if (auto view = it->second.lock()) view->OnEvent(method, *params);
        return;
    }
    if (method == "Target.targetCrashed" || method == "Target.targetDestroyed") {
        auto it = byTarget.find(TextOf(*params, "targetId"));
        if (it == byTarget.end()) return;
        if (auto view = it->second.lock())
            view->Gone(method == "Target.targetCrashed" ? "the page's renderer crashed" : "the page was closed");
    } else if (method == "Target.detachedFromTarget") {
        auto it = bySession.find(TextOf(*params, "sessionId"));
        if (it == bySession.end()) return;
        if (auto view = it->second.lock()) view->Gone("the page was detached");
    }
}

void ChromiumHost::Core::Pump() {
    auto keep = shared_from_this();
    if (started && failure.empty()) {
        auto inbound = browser.Take();
        for (auto& text : inbound.messages) {
            Dispatch(text);
            if (!failure.empty()) break;
        }
        if (inbound.closed && failure.empty()) Fail("the browser ended (" + inbound.closeReason + ")");
    }
    auto now = Clock::now();
    std::vector<Reply> late;
    for (auto it = pending.begin(); it != pending.end();) {
        if (now > it->second.deadline) {
            if (it->second.reply) late.push_back(std::move(it->second.reply));
            it = pending.erase(it);
        } else {
            ++it;
        }
    }
    if (!late.empty() && !heardFromBrowser && failure.empty()) {
        Fail("the browser did not start in time");
    } else {
        for (auto& reply : late) reply(nullptr, "the browser did not answer in time");
    }
    std::erase_if(views, [](auto& w) { return w.expired(); });
    for (auto& weak : std::vector(views))
        if (auto view = weak.lock()) view->CheckDeadline(now);
    auto work = std::move(deferred);
    deferred.clear();
    for (auto& w : work) w();
}

namespace {

class ChromiumWebView final : public WebView {
public:
    explicit ChromiumWebView(std::shared_ptr<ViewCore> core) : core_(std::move(core)) {}
    ~ChromiumWebView() override { core_->Destroy(); }

    void Load(const std::string& address) override {
        if (core_->destroyed) return;
        core_->StartLoad(address);
    }
    void AddDocumentStartScript(const std::string& script) override {
        core_->Command("Page.addScriptToEvaluateOnNewDocument", {{"source", script}});
    }
    void Evaluate(const std::string& script, EvaluateCallback done) override {
        if (core_->destroyed) return;
        if (!core_->Usable()) {
            std::weak_ptr<ViewCore> weak = core_;
            core_->host->Later([weak, done = std::move(done)] {
                auto view = weak.lock();
                if (view && !view->destroyed && done) done(EvaluateResult{false, nullptr, view->Unusable()});
            });
            return;
        }
        std::weak_ptr<ViewCore> weak = core_;
        core_->Command("Runtime.evaluate",
                       {{"expression", script}, {"returnByValue", true}, {"awaitPromise", true}},
                       [done = std::move(done)](const json* result, const std::string& error) {
                           if (done) done(ReadEvaluation(result, error));
                       });
    }
    void TrustOrigin(const std::string& origin) override { core_->trusted.insert(origin); }

    void SetFrame(const Frame& frame) override {
        core_->frame = frame;
        if (frame.width > 0 && frame.height > 0)
            core_->Command("Emulation.setDeviceMetricsOverride",
                           {{"width", frame.width}, {"height", frame.height}, {"deviceScaleFactor", 1}, {"mobile", false}});
    }
    Frame GetFrame() const override { return core_->frame; }
    void SetVisible(bool visible) override { core_->visible = visible; }
    bool Visible() const override { return core_->visible; }
    void SetAlpha(float alpha) override { core_->alpha = std::clamp(alpha, 0.0f, 1.0f); }
    float Alpha() const override { return core_->alpha; }
    void SetBackgroundColor(const Rgba& color) override {
        core_->background = color;
        core_->Command("Emulation.setDefaultBackgroundColorOverride",
                       {{"color", {{"r", color.r}, {"g", color.g}, {"b", color.b}, {"a", color.a}}}});
    }
    Rgba BackgroundColor() const override { return core_->background; }
    void ClearCache() override { core_->Command("Network.clearBrowserCache", json::object()); }
    void Destroy() override { core_->Destroy(); }
    bool Destroyed() const override { return core_->destroyed; }

    Subscription OnLoadFinished(std::function<void(const std::string&)> callback) override {
        return core_->events.Subscribe(&WebViewEvents::Lists::loadFinished, std::move(callback));
    }
    Subscription OnLoadFailed(std::function<void(const LoadFailure&)> callback) override {
        return core_->events.Subscribe(&WebViewEvents::Lists::loadFailed, std::move(callback));
    }
    Subscription OnMessage(std::function<void(const std::string&)> callback) override {
        return core_->events.Subscribe(&WebViewEvents::Lists::message, std::move(callback));
    }
    Subscription OnPageGone(std::function<void(const std::string&)> callback) override {
        return core_->events.Subscribe(&WebViewEvents::Lists::pageGone, std::move(callback));
    }

private:
    static EvaluateResult ReadEvaluation(const json* result, const std::string& error) {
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
        if (Member(*remote, "unserializableValue"))
            return {false, nullptr, "the result has no JSON form (" + TextOf(*remote, "unserializableValue") + ")"};
        return {true, std::make_shared<const json>(nullptr), ""};
    }

public:
    const std::shared_ptr<ViewCore>& Core() const { return core_; }

private:
    std::shared_ptr<ViewCore> core_;
};

} // namespace

ChromiumHost::ChromiumHost(ChromiumSettings settings) : core_(std::make_shared<Core>()) {
    core_->settings = std::move(settings);
}

ChromiumHost::~ChromiumHost() {
    // The process's host ends during static destruction, when the log may be gone already.
    core_->quiet = true;
    Shutdown();
}

ChromiumHost& ChromiumHost::Shared() {
    static ChromiumHost host;
    return host;
}

std::unique_ptr<WebView> ChromiumHost::CreateView() {
    auto view = std::make_shared<ViewCore>();
    view->host = core_;
    // A browser that cannot start fails its views from Pump, as any later failure does.
    bool started = core_->EnsureStarted();
    core_->views.push_back(view);
    if (!started) {
        std::weak_ptr<ViewCore> weak = view;
        core_->Later([weak] {
            if (auto v = weak.lock()) v->Gone(v->host->failure);
        });
    } else {
        view->Create();
    }
    return std::make_unique<ChromiumWebView>(std::move(view));
}

void ChromiumHost::Pump() { core_->Pump(); }

void ChromiumHost::Shutdown() {
    if (!core_->started) {
        core_->started = true;
        core_->failure = "the web view host was shut down";
        return;
    }
    core_->Fail("the web view host was shut down", true);
}

void ChromiumHost::CrashPage(WebView& view) {
    auto* chromium = dynamic_cast<ChromiumWebView*>(&view);
    if (!chromium || chromium->Core()->host != core_) return;
    chromium->Core()->Command("Page.crash", json::object());
}

const std::string& ChromiumHost::FailureReason() const { return core_->failure; }

int ChromiumHost::BrowserPid() const { return core_->browser.Pid(); }

} // namespace Platform::WebView
