/*
 * Connects web views to one browser connection and hands each incoming event to the page it
 * concerns. Everything moves when Pump is called: it runs the connection, then checks page
 * deadlines, then runs postponed actions, among them the failure notice of views whose browser did
 * not start. Pages are held here by weak pointers and locked for each call, so a page that has
 * gone is skipped. The shared host takes its settings once, at first use.
 */
#include "platform/webview/ChromiumHost.h"

#include "platform/webview/ChromiumHostCore.h"
#include "platform/webview/ChromiumPage.h"
#include "platform/webview/ChromiumWebView.h"

namespace Platform::WebView {

using nlohmann::json;

// "a/b?c=1#d" becomes "a/b"; without either mark the whole text is kept, since substr accepts npos
// as a length.
std::string AddressForLog(const std::string& address) {
    return address.substr(0, address.find_first_of("?#"));
}

// The connection is built from the settings member because s has been moved from, which requires
// settings to be declared before connection.
ChromiumHost::Core::Core(ChromiumSettings s)
    : settings(std::move(s)), connection(settings.browser, settings.commandTimeout) {}

void ChromiumHost::Core::Route(const std::string& sessionId, const std::string& method, const json& params) {
    // An event with a session id belongs to that session's page alone and does not fall through to
    // the target events below. Events with unknown ids are dropped.
    if (!sessionId.empty()) {
        auto it = bySession.find(sessionId);
        if (it == bySession.end()) return;
        if (auto page = it->second.lock()) page->OnEvent(method, params);
        return;
    }
    if (method == "Target.targetCrashed" || method == "Target.targetDestroyed") {
        // These events come without a session, so the page is found by its target id instead.
        auto it = byTarget.find(TextOf(params, "targetId"));
        if (it == byTarget.end()) return;
        if (auto page = it->second.lock())
            page->Gone(method == "Target.targetCrashed" ? "the page's renderer crashed" : "the page was closed");
    } else if (method == "Target.detachedFromTarget") {
        auto it = bySession.find(TextOf(params, "sessionId"));
        if (it == bySession.end()) return;
        if (auto page = it->second.lock()) page->Gone("the page was detached");
    }
}

void ChromiumHost::Core::FailAllPages(const std::string& reason) {
    // Walks a copy, so the list may change while pages react to Gone.
    for (auto& weak : std::vector(pages))
        if (auto page = weak.lock()) page->Gone(reason);
}

void ChromiumHost::Core::Pump() {
    // A callback run below may destroy the host; this reference keeps the core alive until the
    // pump returns.
    auto keep = shared_from_this();
    connection.Pump();
    auto now = DevToolsConnection::Clock::now();
    std::erase_if(pages, [](auto& w) { return w.expired(); });
    // All deadlines in one pump are judged against the same time, taken after the connection has
    // handled its input.
    for (auto& weak : std::vector(pages))
        if (auto page = weak.lock()) page->CheckDeadline(now);
    connection.RunLater();
}

ChromiumHost::ChromiumHost(ChromiumSettings settings) : core_(std::make_shared<Core>(std::move(settings))) {
    // The handlers are stored in the connection, which the core owns. Capturing a shared pointer
    // here would form a cycle and the core would never be freed.
    Core* core = core_.get();
    core_->connection.OnEvent([core](const std::string& sessionId, const std::string& method, const json& params) {
        core->Route(sessionId, method, params);
    });
    core_->connection.OnFailed([core](const std::string& reason) { core->FailAllPages(reason); });
}

ChromiumHost::~ChromiumHost() {
    // The process's host ends during static destruction, when the log may be gone already.
    core_->connection.SetQuiet();
    Shutdown();
}

namespace {

struct SharedSetup {
    ChromiumSettings settings;
    bool made = false;
};

// Built on first call, so it is ready even when used during static initialisation elsewhere.
SharedSetup& Setup() {
    static SharedSetup setup;
    return setup;
}

} // namespace

ChromiumHost& ChromiumHost::Shared() {
    static ChromiumHost host = [] {
        // Marked before the settings are read, so from here on ConfigureShared refuses changes
        // that would have no effect.
        Setup().made = true;
        return ChromiumHost(Setup().settings);
    }();
    return host;
}

bool ChromiumHost::ConfigureShared(ChromiumSettings settings) {
    // Returns false once the shared host exists or is being made; the settings passed are then
    // ignored.
    if (Setup().made) return false;
    Setup().settings = std::move(settings);
    return true;
}

std::unique_ptr<WebView> ChromiumHost::CreateView() {
    auto page = std::make_shared<ChromiumPage>(core_);
    // A browser that cannot start fails its views from Pump, as any later failure does.
    bool started = core_->connection.EnsureStarted();
    // Sent once per core, however many views are created.
    if (started && !core_->discovering) {
        core_->discovering = true;
        // Crashes of pages are reported on the browser's session too.
        core_->connection.Send("Target.setDiscoverTargets", {{"discover", true}}, "", nullptr);
    }
    // Listed before Create, so a connection failure raised while the page is being created reaches
    // it as well.
    core_->pages.push_back(page);
    if (!started) {
        // Weak, because the caller may drop the view before the next pump; the notice then does
        // nothing.
        std::weak_ptr<ChromiumPage> weak = page;
        core_->connection.Later([weak] {
            if (auto p = weak.lock()) p->Gone(p->Host()->connection.Failure());
        });
    } else {
        page->Create();
    }
    return std::make_unique<ChromiumWebView>(std::move(page));
}

void ChromiumHost::Pump() { core_->Pump(); }

void ChromiumHost::Shutdown() {
    if (!core_->connection.Started()) {
        core_->connection.FailUnstarted("the web view host was shut down");
        return;
    }
    core_->connection.Fail("the web view host was shut down", true);
}

void ChromiumHost::CrashPage(WebView& view) {
    auto* chromium = dynamic_cast<ChromiumWebView*>(&view);
    // Views of another kind, or from another host, are left alone.
    if (!chromium || chromium->Page()->Host() != core_) return;
    chromium->Page()->Crash();
}

// The count arrives later through done, or -1 when the command fails or the reply holds no target
// list, so 0 really means no pages.
void ChromiumHost::CountPageTargets(std::function<void(int)> done) {
    core_->connection.Send("Target.getTargets", json::object(), "",
                           [done = std::move(done)](const json* result, const std::string&) {
                               const json* infos = result ? Member(*result, "targetInfos") : nullptr;
                               if (!infos || !infos->is_array()) return done(-1);
                               int count = 0;
                               for (const auto& info : *infos)
                                   if (TextOf(info, "type") == "page") ++count;
                               done(count);
                           });
}

const std::string& ChromiumHost::FailureReason() const { return core_->connection.Failure(); }

int ChromiumHost::BrowserPid() const { return core_->connection.BrowserPid(); }

} // namespace Platform::WebView
