// The web view against the real headless browser, with fixture pages from the simulator.
#include "platform/log/Log.h"
#include "platform/webview/ChromiumHost.h"
#include "support/LoopbackPort.h"
#include "support/PeerProcess.h"
#include "support/TempFolder.h"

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

using namespace Platform::WebView;
using nlohmann::json;

namespace {

class ChromiumHostBrowserTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(simulator_.Start()) << simulator_.Error();
        ChromiumSettings settings;
        settings.browser.tempRoot = temp_.Path();
        host_.emplace(std::move(settings));
        origin_ = "http://127.0.0.1:" + std::to_string(simulator_.Port());
    }
    void TearDown() override { host_.reset(); }

    std::string Page(const std::string& name) const { return origin_ + "/__pages/" + name; }

    // Pumps until the condition holds; false after the bound.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::seconds bound = std::chrono::seconds(45)) {
        auto end = std::chrono::steady_clock::now() + bound;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            host_->Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    struct Outcome {
        std::vector<std::string> finished;
        std::vector<LoadFailure> failed;
        size_t Count() const { return finished.size() + failed.size(); }
    };

    // A view with its load outcomes recorded.
    struct Watched {
        std::unique_ptr<WebView> view;
        Outcome outcome;
        std::vector<std::string> messages;
        std::vector<std::string> gone;
        std::vector<Subscription> subscriptions;
    };
    std::unique_ptr<Watched> Watch() {
        auto w = std::make_unique<Watched>();
        w->view = host_->CreateView();
        auto* raw = w.get();
        w->subscriptions.push_back(w->view->OnLoadFinished([raw](const std::string& a) { raw->outcome.finished.push_back(a); }));
        w->subscriptions.push_back(w->view->OnLoadFailed([raw](const LoadFailure& f) { raw->outcome.failed.push_back(f); }));
        w->subscriptions.push_back(w->view->OnMessage([raw](const std::string& m) { raw->messages.push_back(m); }));
        w->subscriptions.push_back(w->view->OnPageGone([raw](const std::string& r) { raw->gone.push_back(r); }));
        return w;
    }

    bool LoadAndWait(Watched& w, const std::string& address) {
        size_t before = w.outcome.Count();
        w.view->Load(address);
        return PumpUntil([&] { return w.outcome.Count() > before; });
    }

    std::optional<EvaluateResult> Eval(WebView& view, const std::string& script) {
        std::optional<EvaluateResult> answer;
        view.Evaluate(script, [&](const EvaluateResult& r) { answer = r; });
        if (!PumpUntil([&] { return answer.has_value(); })) return std::nullopt;
        return answer;
    }

    // Pumps a little longer so that anything extra would have arrived.
    void Settle() {
        auto w = host_->CreateView();
        std::optional<EvaluateResult> answer;
        // A round trip through the browser after the work under test.
        w->Evaluate("1", [&](const EvaluateResult& r) { answer = r; });
        PumpUntil([&] { return answer.has_value(); });
    }

    TestSupport::PeerProcess simulator_{"simulator.js", {"--port", "0"}};
    TestSupport::TempFolder temp_;
    std::optional<ChromiumHost> host_;
    std::string origin_;
};

TEST_F(ChromiumHostBrowserTest, LoadsEndOnceEachAsFinishedOrFailed) {
    TestSupport::LoopbackPort refusing(TestSupport::LoopbackPort::Mode::Refusing);
    ASSERT_GT(refusing.Port(), 0);
    auto w = Watch();

    ASSERT_TRUE(LoadAndWait(*w, Page("blank.html?session=secret")));
    ASSERT_EQ(w->outcome.finished.size(), 1u);
    EXPECT_EQ(w->outcome.finished[0], Page("blank.html"));

    ASSERT_TRUE(LoadAndWait(*w, Page("missing.html")));
    ASSERT_EQ(w->outcome.failed.size(), 1u);
    EXPECT_NE(w->outcome.failed[0].reason.find("404"), std::string::npos) << w->outcome.failed[0].reason;

    ASSERT_TRUE(LoadAndWait(*w, "http://127.0.0.1:" + std::to_string(refusing.Port()) + "/"));
    ASSERT_EQ(w->outcome.failed.size(), 2u);
    EXPECT_NE(w->outcome.failed[1].reason.find("REFUSED"), std::string::npos) << w->outcome.failed[1].reason;

    // A move within the document is not a new load of the page.
    ASSERT_TRUE(LoadAndWait(*w, Page("blank.html")));
    auto moved = Eval(*w->view, "history.pushState({}, '', '#moved'); location.hash = 'again'; 1");
    ASSERT_TRUE(moved && moved->ok);
    Settle();
    EXPECT_EQ(w->outcome.finished.size(), 2u);
    EXPECT_EQ(w->outcome.failed.size(), 2u);
    EXPECT_TRUE(w->gone.empty());
}

TEST_F(ChromiumHostBrowserTest, APageThatNeverAnswersFailsAtItsLimitOnce) {
    TestSupport::LoopbackPort silent(TestSupport::LoopbackPort::Mode::Silent);
    ASSERT_GT(silent.Port(), 0);
    ChromiumSettings settings;
    settings.browser.tempRoot = temp_.Path();
    settings.loadTimeout = std::chrono::milliseconds(1500);
    host_.emplace(std::move(settings));
    auto w = Watch();
    ASSERT_TRUE(LoadAndWait(*w, "http://127.0.0.1:" + std::to_string(silent.Port()) + "/never"));
    ASSERT_EQ(w->outcome.failed.size(), 1u);
    EXPECT_EQ(w->outcome.failed[0].reason, "the page did not load in time");
    // The view is still usable, and the stopped load reports nothing more.
    ASSERT_TRUE(LoadAndWait(*w, Page("blank.html")));
    EXPECT_EQ(w->outcome.finished.size(), 1u);
    Settle();
    EXPECT_EQ(w->outcome.Count(), 2u);
}

TEST_F(ChromiumHostBrowserTest, DocumentStartScriptRunsBeforeThePagesOwn) {
    auto w = Watch();
    w->view->AddDocumentStartScript("window.startRan = true;");
    ASSERT_TRUE(LoadAndWait(*w, Page("start.html")));
    ASSERT_EQ(w->outcome.finished.size(), 1u);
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
    w->view->TrustOrigin(origin_);
    ASSERT_TRUE(LoadAndWait(*w, Page("blank.html")));
    // The binding itself is not reachable from page code.
    auto hidden = Eval(*w->view, "Object.getOwnPropertyNames(globalThis).filter(n => n.startsWith('__kestro')).length");
    ASSERT_TRUE(hidden && hidden->ok);
    EXPECT_EQ(*hidden->value, json(0));

    auto sent = Eval(*w->view, "for (let i = 0; i < 1000; i++) kestroPostMessage(String(i)); 'sent'");
    ASSERT_TRUE(sent && sent->ok) << (sent ? sent->error : "no answer");
    ASSERT_TRUE(PumpUntil([&] { return w->messages.size() >= 1000; })) << w->messages.size();
    Settle();
    ASSERT_EQ(w->messages.size(), 1000u);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(w->messages[i], std::to_string(i));
}

TEST_F(ChromiumHostBrowserTest, MessagesFromOtherFramesAndUntrustedOriginsAreRefused) {
    std::vector<std::string> log;
    auto sink = Platform::Log::AddSink([&](const Platform::Log::Entry& e) { log.push_back(e.message); });
    auto w = Watch();
    w->view->TrustOrigin(origin_);
    ASSERT_TRUE(LoadAndWait(*w, Page("frame.html")));
    ASSERT_TRUE(PumpUntil([&] { return !w->messages.empty(); }));
    Settle();
    EXPECT_EQ(w->messages, std::vector<std::string>{"main-after-frame"});
    auto frameSaw = Eval(*w->view, "window.frameSaw");
    ASSERT_TRUE(frameSaw && frameSaw->ok);
    EXPECT_EQ(*frameSaw->value, json("function")); // the frame did reach the binding
    EXPECT_NE(std::find_if(log.begin(), log.end(),
                           [](auto& m) { return m.find("from another frame was refused") != std::string::npos; }),
              log.end());

    // The same page under another origin than the trusted one.
    auto other = Watch();
    other->view->TrustOrigin(origin_);
    ASSERT_TRUE(LoadAndWait(*other, "http://localhost:" + std::to_string(simulator_.Port()) + "/__pages/blank.html"));
    auto posted = Eval(*other->view, "kestroPostMessage('untrusted'); 1");
    ASSERT_TRUE(posted && posted->ok);
    Settle();
    EXPECT_TRUE(other->messages.empty());
}

TEST_F(ChromiumHostBrowserTest, RendererCrashReachesPageGone) {
    auto w = Watch();
    ASSERT_TRUE(LoadAndWait(*w, Page("blank.html")));
    auto survivor = Watch();
    ASSERT_TRUE(LoadAndWait(*survivor, Page("blank.html")));
    // The crash command itself never answers; its answer is the page going.
    std::optional<EvaluateResult> crashed;
    w->view->Evaluate("new Promise(() => {})", [&](const EvaluateResult& r) { crashed = r; });
    host_->CrashPage(*w->view);
    ASSERT_TRUE(PumpUntil([&] { return !w->gone.empty(); }));
    ASSERT_TRUE(PumpUntil([&] { return crashed.has_value(); }));
    EXPECT_FALSE(crashed->ok);
    EXPECT_EQ(w->gone.size(), 1u);
    EXPECT_EQ(w->outcome.Count(), 1u); // no load was running: no load outcome
    auto after = Eval(*w->view, "1");
    ASSERT_TRUE(after);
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
    a->view->Evaluate("new Promise(() => {})", [&](const EvaluateResult& r) { open = r; });
    b->view->Load(Page("blank.html"));
    int pid = host_->BrowserPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(::kill(pid, SIGKILL), 0);

    ASSERT_TRUE(PumpUntil([&] { return !a->gone.empty() && !b->gone.empty() && open.has_value(); }));
    EXPECT_FALSE(open->ok);
    EXPECT_FALSE(host_->FailureReason().empty());
    EXPECT_EQ(b->outcome.Count(), 2u);
    EXPECT_EQ(b->outcome.failed.size(), 1u);
    EXPECT_EQ(host_->BrowserPid(), -1);

    auto later = Eval(*a->view, "1");
    ASSERT_TRUE(later);
    EXPECT_FALSE(later->ok);
    auto fresh = Watch();
    ASSERT_TRUE(LoadAndWait(*fresh, Page("blank.html")));
    EXPECT_EQ(fresh->outcome.failed.size(), 1u);
    ASSERT_TRUE(PumpUntil([&] { return !fresh->gone.empty(); }));
}

TEST_F(ChromiumHostBrowserTest, ShutdownEndsTheBrowsersWholeProcessGroup) {
    auto w = Watch();
    ASSERT_TRUE(LoadAndWait(*w, Page("blank.html")));
    int group = host_->BrowserPid();
    ASSERT_GT(group, 0);
    ASSERT_EQ(::getpgid(group), group) << "the browser leads a group of its own";
    host_->Shutdown();
    host_->Pump();
    EXPECT_EQ(w->gone.size(), 1u);
    // Its renderers and helpers go with it (a bounded wait: orphans are reaped by the system).
    bool ended = false;
    for (int i = 0; i < 500 && !ended; ++i) {
        ended = ::kill(-group, 0) != 0 && errno == ESRCH;
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_TRUE(ended);
}

TEST(ChromiumHostStartTest, ABrowserThatCannotStartFailsEveryCall) {
    TestSupport::TempFolder temp;
    ChromiumSettings settings;
    settings.browser.binary = (temp.Path() / "no-such-browser").string();
    settings.browser.tempRoot = temp.Path();
    ChromiumHost host(settings);
    auto view = host.CreateView();
    std::vector<std::string> gone;
    auto sub = view->OnPageGone([&](const std::string& r) { gone.push_back(r); });
    std::optional<EvaluateResult> answer;
    view->Evaluate("1", [&](const EvaluateResult& r) { answer = r; });
    for (int i = 0; i < 10 && !(answer && !gone.empty()); ++i) host.Pump();
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->ok);
    EXPECT_NE(answer->error.find("not found"), std::string::npos) << answer->error;
    EXPECT_EQ(gone.size(), 1u);
}

// A stand-in browser program: what it writes on the pipe, then it waits or ends.
std::filesystem::path FakeBrowser(const TestSupport::TempFolder& temp, const std::string& body) {
    auto file = temp.Write("fake-browser", "#!/usr/bin/env python3\nimport os, sys, time\n" + body + "\n");
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
    return file;
}

struct FakeCase {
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
    settings.commandTimeout = std::chrono::milliseconds(1000);
    ChromiumHost host(settings);
    auto view = host.CreateView();
    std::vector<std::string> gone;
    std::vector<LoadFailure> failed;
    auto s1 = view->OnPageGone([&](const std::string& r) { gone.push_back(r); });
    auto s2 = view->OnLoadFailed([&](const LoadFailure& f) { failed.push_back(f); });
    std::optional<EvaluateResult> answer;
    view->Evaluate("1", [&](const EvaluateResult& r) { answer = r; });
    view->Load("http://127.0.0.1:1/");
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!(answer && !gone.empty() && !failed.empty()) && std::chrono::steady_clock::now() < end) {
        host.Pump();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->ok);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_NE(gone[0].find(GetParam().reason), std::string::npos) << gone[0];
    EXPECT_EQ(failed.size(), 1u);
    EXPECT_NE(host.FailureReason().find(GetParam().reason), std::string::npos) << host.FailureReason();
}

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
