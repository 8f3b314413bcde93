// The web view against the real headless browser, with fixture pages from the simulator.
#include "platform/log/Log.h"
#include "platform/storage/TextFile.h"
#include "platform/webview/ChromiumHost.h"
#include "support/AppSettingsEnv.h"
#include "support/LoopbackPort.h"
#include "support/PeerProcess.h"
#include "support/SpkiHash.h"
#include "support/TempFolder.h"
#include "support/TestCertificates.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <cerrno>
#include <signal.h>
#include <unistd.h>
#include <thread>
#include <cstdlib>
#include <fstream>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

// POSIX leaves it to the program to declare this; the client test below copies its own environment
// from it.
extern char** environ;

using namespace Platform::WebView;
using nlohmann::json;

namespace {

// The fixture pages come over https from test host names: the browser maps *.example.test to
// the loopback address and trusts the test server's key alone.
class ChromiumHostBrowserTest : public ::testing::Test {
protected:
    // The certificates are made once for the suite, since the simulator serves with them and the
    // browser arguments are derived from the same file.
    static void SetUpTestSuite() {
        certificates_ = new TestSupport::TestCertificates();
        if (!certificates_->Create()) ADD_FAILURE() << certificates_->Error();
    }
    static void TearDownTestSuite() {
        delete certificates_;
        certificates_ = nullptr;
    }

    void SetUp() override {
        // Port 0 lets the system choose a free port, so the origins below can be put together only
        // after Start, when the port is known.
        simulator_.emplace("simulator.js", std::vector<std::string>{"--port", "0", "--tls",
                                                                    certificates_->TestHostsCertFile(),
                                                                    certificates_->TestHostsKeyFile()});
        ASSERT_TRUE(simulator_->Start()) << simulator_->Error();
        host_.emplace(Settings());
        origin_ = "https://games.example.test:" + std::to_string(simulator_->Port());
        otherOrigin_ = "https://other.example.test:" + std::to_string(simulator_->Port());
    }
    // Ends the host while the simulator and the temporary folder it works with still exist.
    void TearDown() override { host_.reset(); }

    // The resolver rule keeps the test host names off the network, and the key hash lets the
    // browser accept this one certificate without a known issuer.
    static std::vector<std::string> TestHostArguments() {
        return {"--host-resolver-rules=MAP *.example.test 127.0.0.1",
                "--ignore-certificate-errors-spki-list=" +
                    TestSupport::SpkiHash(certificates_->TestHostsCertFile())};
    }
    // Gives a fresh copy on each call, so a test can change a limit and build its own host without
    // touching the others.
    ChromiumSettings Settings() const {
        ChromiumSettings settings;
        settings.browser.tempRoot = temp_.Path();
        settings.browser.extraArguments = TestHostArguments();
        return settings;
    }

    std::string Page(const std::string& name) const { return origin_ + "/__pages/" + name; }

    // Pumps until the condition holds; false after the bound.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::seconds bound = std::chrono::seconds(45)) {
        auto end = std::chrono::steady_clock::now() + bound;
        // The condition is tested before the clock, so one that already holds succeeds without
        // pumping, and the last pump's result is still seen after the bound has passed.
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            // The test thread has to keep pumping while it waits; the short sleep after it keeps
            // the loop from using a whole processor.
            host_->Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    struct Outcome {
        std::vector<std::string> finished;
        std::vector<LoadFailure> failed;
        // Counts both kinds of ending, so a waiter need not know which one will come.
        size_t Count() const { return finished.size() + failed.size(); }
    };

    // A view with its load outcomes recorded.
    struct Watched {
        std::unique_ptr<WebView> view;
        Outcome outcome;
        std::vector<std::string> messages;
        std::vector<std::string> gone;
        // Declared last and so destroyed first: the subscriptions end before the lists their
        // callbacks write to and before the view.
        std::vector<Subscription> subscriptions;
    };
    std::unique_ptr<Watched> Watch() {
        auto w = std::make_unique<Watched>();
        w->view = host_->CreateView();
        // The callbacks keep this plain pointer. It stays valid when the unique_ptr is returned,
        // because the object itself does not move on the heap.
        auto* raw = w.get();
        w->subscriptions.push_back(w->view->OnLoadFinished([raw](const std::string& a) { raw->outcome.finished.push_back(a); }));
        w->subscriptions.push_back(w->view->OnLoadFailed([raw](const LoadFailure& f) { raw->outcome.failed.push_back(f); }));
        w->subscriptions.push_back(w->view->OnMessage([raw](const std::string& m) { raw->messages.push_back(m); }));
        w->subscriptions.push_back(w->view->OnPageGone([raw](const std::string& r) { raw->gone.push_back(r); }));
        return w;
    }

    // Waits for one more outcome than before the call. True says that the load ended, not that it
    // succeeded, so the callers look at the finished or failed list next. With another load of the
    // same view still open, that one's outcome could end the wait too early.
    bool LoadAndWait(Watched& w, const std::string& address) {
        size_t before = w.outcome.Count();
        w.view->Load(address);
        return PumpUntil([&] { return w.outcome.Count() > before; });
    }

    // An empty result means that no answer came within the bound. A script that throws does give
    // an answer, with ok false and the error text, so callers check the two apart.
    std::optional<EvaluateResult> Eval(WebView& view, const std::string& script) {
        std::optional<EvaluateResult> answer;
        view.Evaluate(script, [&](const EvaluateResult& r) { answer = r; });
        if (!PumpUntil([&] { return answer.has_value(); })) return std::nullopt;
        return answer;
    }

    // Pumps a little longer so that anything extra would have arrived.
    void Settle() {
        // A view of its own keeps this round trip out of the watched view's outcomes and messages.
        auto w = host_->CreateView();
        std::optional<EvaluateResult> answer;
        // A round trip through the browser after the work under test.
        w->Evaluate("1", [&](const EvaluateResult& r) { answer = r; });
        PumpUntil([&] { return answer.has_value(); });
    }

    // Works like Eval but runs the script in the app's world, where kestroPostMessage can be
    // called; scripts run through Eval share the page's world and do not see it.
    std::optional<EvaluateResult> EvalApp(WebView& view, const std::string& script) {
        std::optional<EvaluateResult> answer;
        view.Evaluate(script, [&](const EvaluateResult& r) { answer = r; }, ScriptWorld::App);
        if (!PumpUntil([&] { return answer.has_value(); })) return std::nullopt;
        return answer;
    }

    static inline TestSupport::TestCertificates* certificates_ = nullptr;
    std::optional<TestSupport::PeerProcess> simulator_;
    TestSupport::TempFolder temp_;
    // Declared after the simulator and the folder, so it is also destroyed before them.
    std::optional<ChromiumHost> host_;
    std::string origin_, otherOrigin_;
};

TEST_F(ChromiumHostBrowserTest, LoadsEndOnceEachAsFinishedOrFailed) {
    TestSupport::LoopbackPort refusing(TestSupport::LoopbackPort::Mode::Refusing);
    ASSERT_GT(refusing.Port(), 0);
    auto w = Watch();

    ASSERT_TRUE(LoadAndWait(*w, Page("blank.html?session=secret")));
    ASSERT_EQ(w->outcome.finished.size(), 1u);
    // The reported address has lost its query, so the session value does not reach the listeners.
    EXPECT_EQ(w->outcome.finished[0], Page("blank.html"));

    ASSERT_TRUE(LoadAndWait(*w, Page("missing.html")));
    ASSERT_EQ(w->outcome.failed.size(), 1u);
    // An HTTP error status makes the load a failure even though the server answered; the reason
    // carries the status.
    EXPECT_NE(w->outcome.failed[0].reason.find("404"), std::string::npos) << w->outcome.failed[0].reason;

    ASSERT_TRUE(LoadAndWait(*w, "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/"));
    ASSERT_EQ(w->outcome.failed.size(), 2u);
    EXPECT_NE(w->outcome.failed[1].reason.find("REFUSED"), std::string::npos) << w->outcome.failed[1].reason;

    // A move within the document is not a new load of the page.
    ASSERT_TRUE(LoadAndWait(*w, Page("blank.html")));
    auto moved = Eval(*w->view, "history.pushState({}, '', '#moved'); location.hash = 'again'; 1");
    ASSERT_TRUE(moved && moved->ok);
    Settle();
    // The two finishes are the two loads of blank.html, and the two failures are the missing page
    // and the refused connection. The moves within the document must add nothing to either.
    EXPECT_EQ(w->outcome.finished.size(), 2u);
    EXPECT_EQ(w->outcome.failed.size(), 2u);
    EXPECT_TRUE(w->gone.empty());
}

TEST_F(ChromiumHostBrowserTest, APageThatNeverAnswersFailsAtItsLimitOnce) {
    TestSupport::LoopbackPort silent(TestSupport::LoopbackPort::Mode::Silent);
    ASSERT_GT(silent.Port(), 0);
    ChromiumSettings settings = Settings();
    settings.loadTimeout = std::chrono::milliseconds(1500);
    // Replaces the host made in SetUp, which ends that one first. This has to come before Watch,
    // because views are made by the host.
    host_.emplace(std::move(settings));
    auto w = Watch();
    ASSERT_TRUE(LoadAndWait(*w, "http://127.0.0.1:" + std::to_string(silent.Port()) + "/never"));
    ASSERT_EQ(w->outcome.failed.size(), 1u);
    EXPECT_EQ(w->outcome.failed[0].reason, "the page did not load in time");
    // The view is still usable, and the stopped load reports nothing more.
    ASSERT_TRUE(LoadAndWait(*w, Page("blank.html")));
    EXPECT_EQ(w->outcome.finished.size(), 1u);
    Settle();
    // One failure and one finish. A third outcome would be a late report from the load that was
    // stopped.
    EXPECT_EQ(w->outcome.Count(), 2u);
}

TEST_F(ChromiumHostBrowserTest, DocumentStartScriptRunsBeforeThePagesOwn) {
    auto w = Watch();
    // Added before the load, so that it is in place when the document starts.
    w->view->AddDocumentStartScript("window.startRan = true;");
    ASSERT_TRUE(LoadAndWait(*w, Page("start.html")));
    ASSERT_EQ(w->outcome.finished.size(), 1u);
    // The page's own record is read and not startRan, as startRan alone would not show which of
    // the two scripts ran first.
    auto seen = Eval(*w->view, "window.pageSawStart");
    ASSERT_TRUE(seen);
    ASSERT_TRUE(seen->ok) << seen->error;
    EXPECT_EQ(*seen->value, json(true));
}

TEST_F(ChromiumHostBrowserTest, EvaluateGivesEveryJsonTypeAndScriptErrors) {
    auto w = Watch();
    ASSERT_TRUE(LoadAndWait(*w, Page("blank.html")));
    struct Case {
        const char* script;
        json expected;
    };
    // JSON has no undefined, so it arrives as null like null itself. A promise is awaited, and its
    // value is the answer.
    const Case cases[] = {
        {"null", nullptr},
        {"undefined", nullptr},
        {"true", true},
        {"42", 42},
        {"-1.5", -1.5},
        {"'text \\u00e9'", "text \u00e9"},
        {"[1, 'a', [null]]", json::array({1, "a", json::array({nullptr})})},
        {"({a: {b: [false]}})", json({{"a", {{"b", json::array({false})}}}})},
        {"Promise.resolve('later')", "later"},
    };
    for (const auto& c : cases) {
        auto r = Eval(*w->view, c.script);
        ASSERT_TRUE(r) << c.script;
        ASSERT_TRUE(r->ok) << c.script << ": " << r->error;
        EXPECT_EQ(*r->value, c.expected) << c.script;
    }
    // A thrown error and a rejected promise end alike: an answer with ok false that holds the
    // error's message.
    auto thrown = Eval(*w->view, "throw new Error('boom')");
    ASSERT_TRUE(thrown);
    EXPECT_FALSE(thrown->ok);
    EXPECT_NE(thrown->error.find("boom"), std::string::npos) << thrown->error;
    auto rejected = Eval(*w->view, "Promise.reject(new Error('nope'))");
    ASSERT_TRUE(rejected);
    EXPECT_FALSE(rejected->ok);
    EXPECT_NE(rejected->error.find("nope"), std::string::npos) << rejected->error;
}

TEST_F(ChromiumHostBrowserTest, PageMessagesArriveInOrderNoneLostOrDoubled) {
    auto w = Watch();
    // Messages are taken from trusted origins, so the page's origin is named before anything is
    // posted.
    w->view->TrustOrigin(origin_);
    ASSERT_TRUE(LoadAndWait(*w, Page("blank.html")));
    // Even in the app's world the raw binding is gone; only the message function is left.
    auto hidden = EvalApp(*w->view, "Object.getOwnPropertyNames(globalThis).filter(n => n.startsWith('__kestro')).length");
    ASSERT_TRUE(hidden && hidden->ok) << (hidden ? hidden->error : "no answer");
    EXPECT_EQ(*hidden->value, json(0));

    // The loop posts a thousand messages in one script, without pauses, so the host has to keep up
    // with a burst.
    auto sent = EvalApp(*w->view, "for (let i = 0; i < 1000; i++) kestroPostMessage(String(i)); 'sent'");
    ASSERT_TRUE(sent && sent->ok) << (sent ? sent->error : "no answer");
    ASSERT_TRUE(PumpUntil([&] { return w->messages.size() >= 1000; })) << w->messages.size();
    // The wait above stops at a thousand; this round trip gives a doubled message time to arrive
    // and break the exact count below.
    Settle();
    ASSERT_EQ(w->messages.size(), 1000u);
    // The text of each message is its number, so comparing it with the index shows loss, doubling
    // and wrong order at once.
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(w->messages[i], std::to_string(i));
}

TEST_F(ChromiumHostBrowserTest, PageCodeCannotReachTheMessageFunction) {
    auto w = Watch();
    w->view->TrustOrigin(origin_);
    ASSERT_TRUE(LoadAndWait(*w, Page("keeper.html")));
    ASSERT_EQ(w->outcome.finished.size(), 1u);
    // The page leaves its findings in these globals. Comparing with true turns a flag that was
    // never set into false, where undefined would come back as null.
    auto found = Eval(*w->view, "[window.found, window.keptThrew === true, window.frameThrew === true]");
    ASSERT_TRUE(found && found->ok) << (found ? found->error : "no answer");
    EXPECT_EQ(*found->value, json::array({json::array({"undefined", 0}), true, true}));
    // A page script that defines a function of the same name posts nothing either.
    auto own = Eval(*w->view, "window.kestroPostMessage = () => 1; kestroPostMessage('own'); 1");
    ASSERT_TRUE(own && own->ok);
    // The app's own world still posts.
    auto app = EvalApp(*w->view, "kestroPostMessage('app'); 1");
    ASSERT_TRUE(app && app->ok) << (app ? app->error : "no answer");
    ASSERT_TRUE(PumpUntil([&] { return !w->messages.empty(); }));
    Settle();
    // The page's own call ran before the app's, so if it had posted anything, "own" would stand
    // first in this list.
    EXPECT_EQ(w->messages, std::vector<std::string>{"app"});
}

TEST_F(ChromiumHostBrowserTest, MessagesFromOtherFramesAndUntrustedOriginsAreRefused) {
    std::vector<std::string> log;
    // The refusals show in the log alone, so the test collects the log's messages while the sink
    // lives.
    auto sink = Platform::Log::AddSink([&](const Platform::Log::Entry& e) { log.push_back(e.message); });
    auto w = Watch();
    w->view->TrustOrigin(origin_);
    // Runs in the app's world of every document, framed ones too; only the main frame's counts.
    w->view->AddDocumentStartScript("kestroPostMessage((window === top ? 'top ' : 'framed ') + location.origin);",
                                    ScriptWorld::App);
    ASSERT_TRUE(LoadAndWait(*w, Page("frame.html")));
    ASSERT_EQ(w->outcome.finished.size(), 1u);
    auto frames = Eval(*w->view, "window.frames.length");
    ASSERT_TRUE(frames && frames->ok);
    // Both frames must exist, or the single message expected below would prove nothing about
    // framed documents.
    EXPECT_EQ(*frames->value, json(2));
    Settle();
    // Gives the whole log as the failure text, since the reason for a refusal stands there.
    auto joined = [&] {
        std::string all;
        for (auto& m : log) all += "\n  " + m;
        return all;
    };
    EXPECT_EQ(w->messages, std::vector<std::string>{"top " + origin_}) << joined();
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                           [](auto& m) { return m.find("from another frame was refused") != std::string::npos; }),
              log.end());

    // The same page under another origin than the trusted one.
    auto other = Watch();
    // The same simulator serves both host names, so the two origins differ in the host name alone
    // and the refusal must come from comparing origins.
    other->view->TrustOrigin(origin_);
    ASSERT_TRUE(LoadAndWait(*other, otherOrigin_ + "/__pages/blank.html"));
    ASSERT_EQ(other->outcome.finished.size(), 1u);
    auto posted = EvalApp(*other->view, "kestroPostMessage('untrusted'); 1");
    // Posting succeeds in the page even though the message is refused; the refusal happens on the
    // host's side and is seen in the log.
    ASSERT_TRUE(posted && posted->ok) << (posted ? posted->error : "no answer");
    Settle();
    EXPECT_TRUE(other->messages.empty());
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                           [](auto& m) { return m.find("from an untrusted origin was refused") != std::string::npos; }),
              log.end());
}

TEST_F(ChromiumHostBrowserTest, RendererCrashReachesPageGone) {
    auto w = Watch();
    ASSERT_TRUE(LoadAndWait(*w, Page("blank.html")));
    // A second view with its own page shows that the crash of one page leaves the other working.
    auto survivor = Watch();
    ASSERT_TRUE(LoadAndWait(*survivor, Page("blank.html")));
    // The crash command itself never answers; its answer is the page going.
    std::optional<EvaluateResult> crashed;
    // This promise never settles, so the evaluation is still open when the page crashes and has to
    // be answered by the crash itself.
    w->view->Evaluate("new Promise(() => {})", [&](const EvaluateResult& r) { crashed = r; });
    host_->CrashPage(*w->view);
    ASSERT_TRUE(PumpUntil([&] { return !w->gone.empty(); }));
    ASSERT_TRUE(PumpUntil([&] { return crashed.has_value(); }));
    EXPECT_FALSE(crashed->ok);
    EXPECT_EQ(w->gone.size(), 1u);
    EXPECT_EQ(w->outcome.Count(), 1u); // no load was running: no load outcome
    auto after = Eval(*w->view, "1");
    ASSERT_TRUE(after);
    // A script sent to a crashed page gets a failed answer at once or soon after; it is not left
    // waiting.
    EXPECT_FALSE(after->ok);
    // Other pages live on.
    auto alive = Eval(*survivor->view, "2");
    ASSERT_TRUE(alive && alive->ok);
    EXPECT_TRUE(survivor->gone.empty());
}

TEST_F(ChromiumHostBrowserTest, AKilledBrowserFailsEveryViewAndLaterCallsFast) {
    auto a = Watch();
    auto b = Watch();
    ASSERT_TRUE(LoadAndWait(*a, Page("blank.html")));
    b->view->Load(Page("blank.html"));
    ASSERT_TRUE(PumpUntil([&] { return b->outcome.Count() == 1; }));
    std::optional<EvaluateResult> open;
    // At the moment of the kill one view has an open evaluation and the other an open load, so
    // both kinds of pending call are covered.
    a->view->Evaluate("new Promise(() => {})", [&](const EvaluateResult& r) { open = r; });
    b->view->Load(Page("blank.html"));
    int pid = host_->BrowserPid();
    ASSERT_GT(pid, 0);
    // SIGKILL cannot be caught, so the browser has no chance to report its end.
    ASSERT_EQ(::kill(pid, SIGKILL), 0);

    ASSERT_TRUE(PumpUntil([&] { return !a->gone.empty() && !b->gone.empty() && open.has_value(); }));
    EXPECT_FALSE(open->ok);
    EXPECT_FALSE(host_->FailureReason().empty());
    // The first load finished and the second was cut off by the kill, which makes two outcomes
    // with one failure.
    EXPECT_EQ(b->outcome.Count(), 2u);
    EXPECT_EQ(b->outcome.failed.size(), 1u);
    // With no browser running the process id reads as -1.
    EXPECT_EQ(host_->BrowserPid(), -1);

    auto later = Eval(*a->view, "1");
    ASSERT_TRUE(later);
    EXPECT_FALSE(later->ok);
    // A view can still be asked for after the browser has died. Its load ends as failed and its
    // page is reported gone, so callers need no special case for a dead host.
    auto fresh = Watch();
    ASSERT_TRUE(LoadAndWait(*fresh, Page("blank.html")));
    EXPECT_EQ(fresh->outcome.failed.size(), 1u);
    ASSERT_TRUE(PumpUntil([&] { return !fresh->gone.empty(); }));
}

TEST_F(ChromiumHostBrowserTest, ShutdownEndsTheBrowsersWholeProcessGroup) {
    auto w = Watch();
    ASSERT_TRUE(LoadAndWait(*w, Page("blank.html")));
    // Read before the shutdown, while the browser still runs. As the browser leads its group, the
    // same number names the group in the checks below.
    int group = host_->BrowserPid();
    ASSERT_GT(group, 0);
    ASSERT_EQ(::getpgid(group), group) << "the browser leads a group of its own";
    host_->Shutdown();
    // Pumping once more after the shutdown lets the page-gone report reach its listener.
    host_->Pump();
    EXPECT_EQ(w->gone.size(), 1u);
    // Its renderers and helpers go with it (a bounded wait: orphans are reaped by the system).
    bool ended = false;
    for (int i = 0; i < 500 && !ended; ++i) {
        // Signal 0 sends nothing and just asks whether the group has a process left; the negative
        // number means the whole group. ESRCH says that none remains, while other errors do not
        // count as an end. The loop allows 500 * 20 ms, about 10 seconds.
        ended = ::kill(-group, 0) != 0 && errno == ESRCH;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(ended);
}

// The view's picture, read back through the browser's own PNG decoder: the colour at each point.
std::optional<json> PixelsOf(ChromiumHostBrowserTest& test, WebView& decoder, const std::string& png,
                             const std::vector<std::pair<int, int>>& points,
                             const std::function<std::optional<EvaluateResult>(WebView&, const std::string&)>& eval) {
    // Where char is signed, bytes from 0x80 up become negative here, and the mask below brings
    // them back: 0x89 turns into -119 and then 137.
    std::vector<int> bytes(png.begin(), png.end());
    for (auto& b : bytes) b &= 0xff;
    json where = json::array();
    for (auto& [x, y] : points) where.push_back({x, y});
    // The picture travels as a JSON list of numbers inside the script, so no binary data has to
    // pass through it. The async function gives a promise, which Evaluate awaits; the answer holds
    // the size and, for each point in the order given, red, green, blue and alpha.
    std::string script = "(async () => { const bytes = new Uint8Array(" + json(bytes).dump() +
                         "); const image = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));"
                         " const canvas = new OffscreenCanvas(image.width, image.height);"
                         " const g = canvas.getContext('2d'); g.drawImage(image, 0, 0);"
                         " return {size: [image.width, image.height], at: " + where.dump() +
                         ".map(([x, y]) => Array.from(g.getImageData(x, y, 1, 1).data))}; })()";
    // The evaluation comes in as a function because Eval is a protected member of the fixture, out
    // of reach for this free function.
    auto r = eval(decoder, script);
    if (!r || !r->ok) {
        ADD_FAILURE() << (r ? r->error : "no answer");
        return std::nullopt;
    }
    (void)test;
    return *r->value;
}

bool Near(const json& pixel, std::initializer_list<int> rgb) {
    int i = 0;
    for (int c : rgb) {
        // Checks as many channels as are listed, so alpha is ignored when three are given. The
        // tolerance of 8 allows for rounding when colours are blended: 120 to 136 pass for 128.
        if (std::abs(pixel[i].get<int>() - c) > 8) return false;
        ++i;
    }
    return true;
}

TEST_F(ChromiumHostBrowserTest, VisibilityAlphaAndBackgroundShowInThePageAndItsPicture) {
    auto w = Watch();
    w->view->SetFrame(Frame{0, 0, 200, 100});
    w->view->SetBackgroundColor(Rgba{255, 0, 0, 1.0});
    ASSERT_TRUE(LoadAndWait(*w, Page("paint.html")));
    // The picture is decoded in another view, so the hiding and fading under test cannot affect
    // the reading.
    auto decoder = host_->CreateView();
    ASSERT_TRUE(PumpUntil([&] { return Eval(*decoder, "1").has_value(); }));
    // Waits for the answer and returns the PNG bytes. On failure it records the error and returns
    // an empty string, which then fails to decode.
    auto shoot = [&]() -> std::string {
        std::optional<ScreenshotResult> shot;
        w->view->CaptureScreenshot([&](const ScreenshotResult& r) { shot = r; });
        if (!PumpUntil([&] { return shot.has_value(); }) || !shot->ok) {
            ADD_FAILURE() << (shot ? shot->error : "no answer");
            return {};
        }
        return shot->png;
    };
    auto eval = [this](WebView& v, const std::string& js) { return Eval(v, js); };
    // Reads the computed style of the root element; a failed evaluation gives a null value, which
    // cannot equal the expected pair.
    auto style = [&] {
        auto r = Eval(*w->view, "(() => { const s = getComputedStyle(document.documentElement);"
                                " return [document.documentElement ? s.visibility : '', s.opacity]; })()");
        return r && r->ok ? *r->value : json();
    };
    // The first point lies on what the page paints, the second where the page leaves the
    // background showing.
    const std::vector<std::pair<int, int>> points = {{50, 50}, {150, 50}};

    auto shown = PixelsOf(*this, *decoder, shoot(), points, eval);
    ASSERT_TRUE(shown);
    EXPECT_EQ((*shown)["size"], json::array({200, 100}));
    EXPECT_TRUE(Near((*shown)["at"][0], {0, 0, 255})) << shown->dump();
    EXPECT_TRUE(Near((*shown)["at"][1], {255, 0, 0})) << shown->dump(); // the background colour
    EXPECT_EQ(style(), json::array({"visible", "1"}));

    // The setters have no callback to wait for. The style read that follows must already see the
    // change, so the order of the calls has to be kept on the way to the browser.
    w->view->SetVisible(false);
    EXPECT_FALSE(w->view->Visible());
    EXPECT_EQ(style(), json::array({"hidden", "1"}));
    auto hidden = PixelsOf(*this, *decoder, shoot(), points, eval);
    ASSERT_TRUE(hidden);
    EXPECT_TRUE(Near((*hidden)["at"][0], {255, 0, 0})) << hidden->dump(); // the page is not drawn

    // A new document of the hidden view starts hidden.
    ASSERT_TRUE(LoadAndWait(*w, Page("paint.html?again")));
    EXPECT_EQ(style(), json::array({"hidden", "1"}));

    w->view->SetVisible(true);
    // Visibility and alpha are set one after the other and must both show; neither may overwrite
    // the other.
    w->view->SetAlpha(0.5f);
    EXPECT_EQ(style(), json::array({"visible", "0.5"}));
    auto faded = PixelsOf(*this, *decoder, shoot(), points, eval);
    ASSERT_TRUE(faded);
    // Half of 0, 0, 255 over 255, 0, 0 gives 127.5 in red and blue.
    EXPECT_TRUE(Near((*faded)["at"][0], {128, 0, 128})) << faded->dump(); // blue half over red

    w->view->SetAlpha(1.0f);
    EXPECT_EQ(style(), json::array({"visible", "1"}));
    ASSERT_TRUE(LoadAndWait(*w, Page("paint.html")));
    EXPECT_EQ(style(), json::array({"visible", "1"}));
}

TEST_F(ChromiumHostBrowserTest, ClearCacheMakesTheBrowserAskAgain) {
    auto w = Watch();
    ASSERT_TRUE(LoadAndWait(*w, Page("blank.html")));
    // The test relies on the simulator giving a new text for each request that reaches it, so the
    // same text twice means that the second fetch was not sent.
    auto fetchCount = [&] {
        auto r = Eval(*w->view, "fetch('/__cached').then((r) => r.text())");
        return r && r->ok ? r->value->get<std::string>() : std::string("no answer");
    };
    std::string first = fetchCount();
    EXPECT_EQ(fetchCount(), first) << "the second fetch comes from the cache";
    w->view->ClearCache();
    // The next document's requests find the cache cleared.
    ASSERT_TRUE(LoadAndWait(*w, Page("blank.html")));
    std::string after = fetchCount();
    EXPECT_NE(after, first);
    // Checked by itself, because a failed fetch would differ from the first text as well and pass
    // the line above.
    EXPECT_NE(after, "no answer");
}

TEST_F(ChromiumHostBrowserTest, AScreenshotIsAPngOfTheFrame) {
    auto w = Watch();
    w->view->SetFrame(Frame{0, 0, 320, 240});
    ASSERT_TRUE(LoadAndWait(*w, Page("paint.html")));
    std::optional<ScreenshotResult> shot;
    w->view->CaptureScreenshot([&](const ScreenshotResult& r) { shot = r; });
    ASSERT_TRUE(PumpUntil([&] { return shot.has_value(); }));
    ASSERT_TRUE(shot->ok) << shot->error;
    // The checks below read up to byte 24: 8 of signature, 4 of chunk length, 4 of chunk type,
    // then 4 each for width and height.
    ASSERT_GT(shot->png.size(), 24u);
    EXPECT_EQ(shot->png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
    auto be32 = [&](size_t at) {
        // The step through unsigned char keeps bytes from 0x80 up from filling the upper bits when
        // widened. The bytes 0, 0, 1, 64 give 256 + 64 = 320.
        auto b = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(shot->png[at + i])); };
        return (b(0) << 24) | (b(1) << 16) | (b(2) << 8) | b(3);
    };
    EXPECT_EQ(shot->png.substr(12, 4), "IHDR");
    EXPECT_EQ(be32(16), 320u);
    EXPECT_EQ(be32(20), 240u);

    host_->CrashPage(*w->view);
    ASSERT_TRUE(PumpUntil([&] { return !w->gone.empty(); }));
    // Cleared so that the wait below ends on the new answer and not on the first one.
    shot.reset();
    w->view->CaptureScreenshot([&](const ScreenshotResult& r) { shot = r; });
    ASSERT_TRUE(PumpUntil([&] { return shot.has_value(); }));
    EXPECT_FALSE(shot->ok);
    EXPECT_NE(shot->error.find("gone"), std::string::npos) << shot->error;
}

// The processes whose command line holds the text (the browser's and its helpers' all name the
// profile folder).
std::vector<pid_t> ProcessesNaming(const std::string& text) {
    std::vector<pid_t> found;
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        // Process folders in /proc are named by their number; the other entries there are passed
        // over, which also keeps stoi from failing on a name that is no number.
        if (name.empty() || !std::all_of(name.begin(), name.end(), ::isdigit)) continue;
        // A process may end while it is read.
        const std::string line = Platform::ReadTextFile(entry.path() / "cmdline").value_or("");
        // The arguments in cmdline are separated by zero bytes, so the text is found if it lies
        // within a single argument.
        if (line.find(text) != std::string::npos) found.push_back(static_cast<pid_t>(std::stoi(name)));
    }
    return found;
}

// Runs the real client as a separate process, waits until its browser is up, kills the client with
// a signal it cannot handle, and then expects the browser's processes to end by themselves.
TEST(ChromiumHostClientCrashBrowserTest, AKilledClientLeavesNoBrowserBehind) {
    TestSupport::TempFolder temp;
    // The wait keeps the client running while the test looks for its browser; whether the page
    // loads does not matter.
    auto script = temp.Write("open.txt", "web open http://127.0.0.1:9/\nwait 120s\n");
    // Puts the client's temporary files under this test's folder, so its profile path is unique
    // and ProcessesNaming cannot pick up another run's browser.
    std::string tmpdir = "TMPDIR=" + temp.Path().string();
    std::string data = (temp.Path() / "data").string();
    std::vector<std::string> args = {KESTRO_PROGRAM, "--script", script.string(), "--data-dir", data, "--seconds", "120"};
    // The pointers refer to the strings in args, which must not change until the process has been
    // spawned. The list ends with a null pointer, as posix_spawn requires.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    // Copies the environment without the two variables set below, since a name that appears twice
    // would leave open which value the client reads.
    for (char** e = environ; *e; ++e)
        if (std::string_view(*e).rfind("TMPDIR=", 0) != 0 && std::string_view(*e).rfind("KESTRO_CACHED_USER_ID_KEY=", 0) != 0)
            env.emplace_back(*e);
    env.push_back(tmpdir);
    env.push_back(std::string("KESTRO_CACHED_USER_ID_KEY=") + TestSupport::kTestCachedUserIdKey);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    pid_t client = -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Drops the client's standard output so that it does not mix with the test's own; its error
    // output still shows.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    ASSERT_EQ(posix_spawn(&client, argv[0], &actions, nullptr, argv.data(), envp.data()), 0);
    posix_spawn_file_actions_destroy(&actions);

    const std::string profiles = (temp.Path() / "kestro-browser-").string();
    bool started = false;
    // Bounded at 1500 * 20 ms, about 30 seconds, for the client and its browser to start.
    for (int i = 0; i < 1500 && !started; ++i) {
        started = ProcessesNaming(profiles).size() >= 2; // the browser and at least one helper
        if (!started) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // An expectation and not an assertion, so that the client is still killed and waited for when
    // the start has failed.
    EXPECT_TRUE(started) << "the client did not start its browser";
    ::kill(client, SIGKILL);
    // Waiting for the client collects its exit status, so that it does not stay behind as a zombie
    // of the test process.
    int status = 0;
    ::waitpid(client, &status, 0);

    // Only the pipe closing tells the browser; it and its helpers end (a bounded wait).
    std::vector<pid_t> left = ProcessesNaming(profiles);
    for (int i = 0; i < 1000 && !left.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        left = ProcessesNaming(profiles);
    }
    EXPECT_TRUE(left.empty()) << left.size() << " browser processes outlived the client";
    // Ends what is left after a failure, so that it does not run on beside later tests.
    for (pid_t p : left) ::kill(p, SIGKILL);
}

TEST(ChromiumHostStartTest, ABrowserThatCannotStartFailsEveryCall) {
    TestSupport::TempFolder temp;
    ChromiumSettings settings;
    // The folder has just been made and holds no such file, so the start fails without any
    // process.
    settings.browser.binary = (temp.Path() / "no-such-browser").string();
    settings.browser.tempRoot = temp.Path();
    ChromiumHost host(settings);
    // A host that could not start still gives out views; the failure is told through their
    // callbacks.
    auto view = host.CreateView();
    std::vector<std::string> gone;
    auto sub = view->OnPageGone([&](const std::string& r) { gone.push_back(r); });
    std::optional<EvaluateResult> answer;
    view->Evaluate("1", [&](const EvaluateResult& r) { answer = r; });
    // There is no sleep between the pumps: a start that failed is known at once, so ten rounds
    // have to be enough.
    for (int i = 0; i < 10 && !(answer && !gone.empty()); ++i) host.Pump();
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->ok);
    EXPECT_NE(answer->error.find("not found"), std::string::npos) << answer->error;
    EXPECT_EQ(gone.size(), 1u);
}

// A stand-in browser program: what it writes on the pipe, then it waits or ends.
std::filesystem::path FakeBrowser(const TestSupport::TempFolder& temp, const std::string& body) {
    auto file = temp.Write("fake-browser", "#!/usr/bin/env python3\nimport os, sys, time\n" + body + "\n");
    // The file has to be executable, as the host starts it as a program and its first line hands
    // it to Python.
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    return file;
}

struct FakeCase {
    // Also becomes the last part of the test's name, so it may hold just letters and digits.
    const char* name;
    const char* body;
    const char* reason; // a part of the failure every call gets
};

class ChromiumHostFakeBrowserTest : public ::testing::TestWithParam<FakeCase> {};

TEST_P(ChromiumHostFakeBrowserTest, ABrowserThatMisbehavesFailsEveryCallInBoundedTime) {
    TestSupport::TempFolder temp;
    ChromiumSettings settings;
    settings.browser.binary = FakeBrowser(temp, GetParam().body).string();
    settings.browser.tempRoot = temp.Path() / "profiles";
    // Shortens the wait for programs that never give a usable answer, so their cases end well
    // within the 30-second bound below.
    settings.commandTimeout = std::chrono::milliseconds(1000);
    ChromiumHost host(settings);
    auto view = host.CreateView();
    std::vector<std::string> gone;
    std::vector<LoadFailure> failed;
    auto s1 = view->OnPageGone([&](const std::string& r) { gone.push_back(r); });
    auto s2 = view->OnLoadFailed([&](const LoadFailure& f) { failed.push_back(f); });
    std::optional<EvaluateResult> answer;
    // An evaluation and a load are both open while the start fails, and each has to end with its
    // own failure.
    view->Evaluate("1", [&](const EvaluateResult& r) { answer = r; });
    view->Load("http://127.0.0.1:1/");
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Waits for all three reports, as they need not arrive in the same pump.
    while (!(answer && !gone.empty() && !failed.empty()) && std::chrono::steady_clock::now() < end) {
        host.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->ok);
    ASSERT_EQ(gone.size(), 1u);
    // The reason given to the view and the one the host keeps must both name the same cause.
    EXPECT_NE(gone[0].find(GetParam().reason), std::string::npos) << gone[0];
    EXPECT_EQ(failed.size(), 1u);
    EXPECT_NE(host.FailureReason().find(GetParam().reason), std::string::npos) << host.FailureReason();
}

// Messages on the pipe end with a zero byte. The garbage case writes text that is no JSON, a cut
// object, 100000 open brackets, an empty message and an id that is a string; none of it may crash
// the host or count as an answer, so it fails by time like the silent program. The sleeps outlast
// the time limit, so these two cannot fail because the program ended.
INSTANTIATE_TEST_SUITE_P(
    Peers, ChromiumHostFakeBrowserTest,
    ::testing::Values(
        FakeCase{"EndsAtOnce", "sys.exit(3)", "the browser ended"},
        FakeCase{"SendsOnlyGarbage",
                 "os.write(4, b'not json\\0{\"id\":\\0' + b'[' * 100000 + b'\\0\\0{\"id\":\"1\"}\\0')\ntime.sleep(60)",
                 "did not start in time"},
        FakeCase{"NeverAnswers", "time.sleep(60)", "did not start in time"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
