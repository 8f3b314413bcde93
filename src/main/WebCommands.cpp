/*
 * Drives one browser page for the process by typed commands, each turned into a driver step. The
 * text is split into a verb and the rest, and the matching function either prints at once and
 * returns an empty step, or starts browser work and returns a step with a condition and a time
 * limit. Browser callbacks only store what came in, in the shared session or in a holder made for
 * that request; the step's condition finds it there, prints it and ends the step.
 */
#include "main/WebCommands.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <vector>

#include <nlohmann/json.hpp>

#include "games/WebviewHelper.h"
#include "platform/engine/Engine.h"
#include "platform/webview/ChromiumHost.h"

namespace Kestro {
namespace {

using namespace Platform::WebView;
using Step = ScriptDriver::Step;
using Output = ScriptDriver::Output;

// Callbacks write to these members between commands and later commands read them. The view is
// declared before the subscriptions, so they are destroyed before it.
struct Session {
    std::unique_ptr<WebView> view;
    std::vector<Subscription> subscriptions;
    std::vector<std::string> messages;
    std::optional<std::string> loadOutcome; // the last load's line, once it has ended
    // Empty until the view reports its page gone; once set, the next open makes a new view.
    std::string gone;
};

Session& Current() {
    static Session session;
    return session;
}

// Reuses the view while it is neither destroyed nor reported gone. Otherwise the old reason is
// emptied too, or the new view would be taken for a lost one at the next call. Messages already
// collected stay for the next listing.
WebView& EnsureView() {
    Session& s = Current();
    if (s.view && !s.view->Destroyed() && s.gone.empty()) return *s.view;
    s.subscriptions.clear();
    s.gone.clear();
    s.view = ChromiumHost::Shared().CreateView();
    s.subscriptions.push_back(s.view->OnLoadFinished([](const std::string& a) { Current().loadOutcome = "loaded " + a; }));
    s.subscriptions.push_back(s.view->OnLoadFailed(
        [](const LoadFailure& f) { Current().loadOutcome = "load of " + f.address + " failed: " + f.reason; }));
    s.subscriptions.push_back(s.view->OnMessage([](const std::string& m) { Current().messages.push_back(m); }));
    s.subscriptions.push_back(s.view->OnPageGone([](const std::string& r) { Current().gone = r; }));
    return *s.view;
}

Step Open(const std::string& address, const Output& output) {
    std::string origin = OriginOf(address);
    if (origin.empty()) {
        output("  usage: web open URL (an absolute http or https address)");
        return {};
    }
    WebView& view = EnsureView();
    view.TrustOrigin(origin);
    // Emptied before the load starts: the outcome of an earlier page would end this step at once,
    // and emptying it afterwards could lose a load that fails straight away.
    Current().loadOutcome.reset();
    view.Load(address);
    Step step;
    step.doneWhen = [output] {
        Session& s = Current();
        if (!s.loadOutcome) return false;
        output("  web: " + *s.loadOutcome);
        return true;
    };
    step.timeoutSeconds = 40;
    step.onTimeout = "(the page did not load in time)";
    return step;
}

Step Eval(const std::string& script, const Output& output, ScriptWorld world = ScriptWorld::Page) {
    Session& s = Current();
    if (!s.view || s.view->Destroyed()) {
        output("  web: no page is open");
        return {};
    }
    // Shared by the callback and the step's condition, since both can run after this function has
    // returned; an answer that comes after the time limit still has somewhere to go.
    auto answer = std::make_shared<std::optional<EvaluateResult>>();
    s.view->Evaluate(script, [answer](const EvaluateResult& r) { *answer = r; }, world);
    Step step;
    step.doneWhen = [answer, output] {
        if (!*answer) return false;
        const EvaluateResult& r = **answer;
        output(r.ok ? "  web: = " + r.value->dump() : "  web: error: " + r.error);
        return true;
    };
    step.timeoutSeconds = 15;
    step.onTimeout = "(the script did not answer in time)";
    return step;
}

// Writes the whole picture or reports why not; a part-written file is removed.
std::string WritePicture(const std::string& path, const std::string& png) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return std::strerror(errno);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    // Closing flushes what is still buffered, so a disk that fills up at the end shows in the test
    // below instead of passing as success.
    out.close();
    if (!out) {
        std::remove(path.c_str());
        return "the write failed";
    }
    return {};
}

// The page of the web commands, else the running game's.
WebView* ShownPage() {
    Session& s = Current();
    if (s.view && !s.view->Destroyed()) return s.view.get();
    auto* engine = Platform::Engine::Current();
    auto* games = engine ? engine->FindFirst<Morrowgate::KestroCasino::WebviewHelper>() : nullptr;
    return games && games->_webView && !games->_webView->Destroyed() ? games->_webView.get() : nullptr;
}

Step Shot(const std::string& path, const Output& output) {
    WebView* page = ShownPage();
    if (!page) {
        output("  web: no page is open");
        return {};
    }
    auto answer = std::make_shared<std::optional<ScreenshotResult>>();
    page->CaptureScreenshot([answer](const ScreenshotResult& r) { *answer = r; });
    Step step;
    // The file is written here, once the picture has come, and not in the browser's callback; the
    // path is captured by value because the caller's string may be gone by then.
    step.doneWhen = [answer, output, path] {
        if (!*answer) return false;
        const ScreenshotResult& r = **answer;
        if (!r.ok) {
            output("  web: error: " + r.error);
            return true;
        }
        std::string error = WritePicture(path, r.png);
        if (!error.empty()) output("  web: error: cannot write " + path + ": " + error);
        else output("  web: wrote " + path + " (" + std::to_string(r.png.size()) + " bytes of PNG)");
        return true;
    };
    step.timeoutSeconds = 15;
    step.onTimeout = "(the picture did not come in time)";
    return step;
}

// Listing empties the collected messages but leaves the gone reason, which is printed again each
// time until an open makes a new view.
Step Messages(const Output& output) {
    Session& s = Current();
    if (s.messages.empty()) output("  web: no messages");
    for (const auto& m : s.messages) output("  web message: " + m);
    s.messages.clear();
    if (!s.gone.empty()) output("  web: the page is gone: " + s.gone);
    return {};
}

Step Close(const Output& output) {
    Session& s = Current();
    if (!s.view) {
        output("  web: no page is open");
        return {};
    }
    s.subscriptions.clear();
    s.view.reset();
    s.messages.clear();
    output("  web: closed");
    return {};
}

// Splits at the first space only, so "eval 1 + 2" gives the verb eval and the script "1 + 2".
// Verbs that need text are refused without it and the others are refused with it; both end in the
// usage line.
Step Web(const std::string& args, const Output& output) {
    auto space = args.find(' ');
    std::string verb = args.substr(0, space);
    std::string rest = space == std::string::npos ? std::string() : args.substr(space + 1);
    if (verb == "open" && !rest.empty()) return Open(rest, output);
    if (verb == "eval" && !rest.empty()) return Eval(rest, output);
    if (verb == "eval-app" && !rest.empty()) return Eval(rest, output, ScriptWorld::App);
    if (verb == "messages" && rest.empty()) return Messages(output);
    if (verb == "close" && rest.empty()) return Close(output);
    if (verb == "shot" && !rest.empty()) return Shot(rest, output);
    output("  usage: web open URL | web eval JS | web eval-app JS | web messages | web close | web shot FILE");
    return {};
}

} // namespace

// Works on the text alone. The authority runs to the first slash, question mark or hash, loses
// everything up to its last @ and is put in lower case: with http, "u@Host:80" becomes "host:80"
// and then "host".
std::string OriginOf(const std::string& address) {
    auto mark = address.find("://");
    if (mark == std::string::npos) return {};
    std::string scheme = address.substr(0, mark);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    if (scheme != "http" && scheme != "https") return {};
    auto start = mark + 3;
    auto end = address.find_first_of("/?#", start);
    std::string authority = address.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (auto at = authority.rfind('@'); at != std::string::npos) authority = authority.substr(at + 1);
    std::transform(authority.begin(), authority.end(), authority.begin(), [](unsigned char c) { return std::tolower(c); });
    if (authority.empty()) return {};
    // The browser leaves the scheme's own port out of an origin.
    const std::string defaultPort = scheme == "http" ? ":80" : ":443";
    // Only the scheme's own port goes, so https keeps ":80". The size test keeps the cut from
    // leaving an empty authority.
    if (authority.size() > defaultPort.size() && authority.ends_with(defaultPort))
        authority.resize(authority.size() - defaultPort.size());
    return scheme + "://" + authority;
}

// The last function gives the text to show for a command. "open " is five characters long, hence
// the cut at 5; other commands are shown as typed.
void RegisterWebScriptCommands() {
    ScriptDriver::RegisterExtension(
        "web",
        {"Web view",
         {{"open URL", "opens the page in the headless browser and waits for its load to end"},
          {"eval JS", "runs the script in the page and prints its JSON result or error"},
          {"eval-app JS", "the same in the app's own scope of the page, where kestroPostMessage(text) posts a message"},
          {"messages", "prints the page's messages since the last time"},
          {"close", "closes the page"},
          {"shot FILE", "writes a PNG picture of the page to FILE (with none open, of the running game page)"}}},
        Web, [](const std::string& args) {
            // Addresses are shown without their query, which may carry a session.
            if (args.rfind("open ", 0) == 0) return "open " + AddressForLog(args.substr(5));
            return args;
        });
}

} // namespace Kestro
