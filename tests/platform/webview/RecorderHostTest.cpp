// The scripted web view that unit tests of the layers above drive.
#include "platform/webview/RecorderHost.h"

#include <gtest/gtest.h>

#include <optional>

using namespace Platform::WebView;
using nlohmann::json;

namespace {

// Gathers what one view reports, so a test can compare whole lists after Pump. The handlers
// capture `this`, so a Seen must stay at its address while its subscriptions are active: don't
// copy or move it after Watch.
struct Seen {
    std::vector<std::string> finished, messages, gone;
    std::vector<LoadFailure> failed;
    // Declared last, so the subscriptions are destroyed before the lists their handlers write to.
    std::vector<Subscription> subs;
    void Watch(WebView& v) {
        subs.push_back(v.OnLoadFinished([this](const std::string& a) { finished.push_back(a); }));
        subs.push_back(v.OnLoadFailed([this](const LoadFailure& f) { failed.push_back(f); }));
        subs.push_back(v.OnMessage([this](const std::string& m) { messages.push_back(m); }));
        subs.push_back(v.OnPageGone([this](const std::string& r) { gone.push_back(r); }));
    }
};

// Two loads overlap here, then a third is held back, to show that a load gets one outcome,
// whichever comes first.
TEST(RecorderHostTest, LoadsEndOnceEachFromPumpWithTheirQueryCut) {
    RecorderHost host;
    auto view = host.CreateView();
    // The scripted side of the same view: tests act through `view` and then script or inspect
    // through `rec`.
    auto* rec = host.LastView();
    Seen seen;
    seen.Watch(*view);
    // The refusal goes to the first load, not to the next one that ends: load one is replaced
    // before it can fail this way, and load two still finishes.
    rec->QueueLoadFailure("net::ERR_CONNECTION_REFUSED");
    view->Load("https://a.test/one?token=secret");
    view->Load("https://a.test/two");
    EXPECT_TRUE(seen.finished.empty()) << "nothing is called back from inside a call";
    // The first load was replaced before it ended: it fails as replaced, and only that.
    ASSERT_EQ(seen.failed.size(), 1u);
    // Listeners get the address without its query, while Loads() below keeps the full address as
    // it was passed in.
    EXPECT_EQ(seen.failed[0].address, "https://a.test/one");
    EXPECT_EQ(seen.failed[0].reason, "replaced by a new load");
    host.Pump();
    // Still one after Pump, so the scripted refusal is not reported on top of the replacement.
    EXPECT_EQ(seen.failed.size(), 1u);
    EXPECT_EQ(seen.finished, std::vector<std::string>{"https://a.test/two"});
    EXPECT_EQ(rec->Loads(), (std::vector<std::string>{"https://a.test/one?token=secret", "https://a.test/two"}));

    // With loads held, Pump leaves the third load pending, and the test decides how and when it
    // ends.
    rec->HoldLoads(true);
    view->Load("https://a.test/three");
    host.Pump();
    // The one finish is still that of load two.
    EXPECT_EQ(seen.finished.size(), 1u);
    rec->FailPendingLoad("timed out");
    rec->FinishPendingLoad(); // a second end of the same load is not reported
    host.Pump();
    ASSERT_EQ(seen.failed.size(), 2u);
    EXPECT_EQ(seen.failed[1].reason, "timed out");
    // The failure came first and settled the load, so the later finish adds nothing.
    EXPECT_EQ(seen.finished.size(), 1u);
}

// Three evaluations meet two scripted outcomes: the first takes the value, the second the error,
// and the third, with nothing left in the script, succeeds with JSON null.
TEST(RecorderHostTest, EvaluationsTakeScriptedAnswersInOrder) {
    RecorderHost host;
    auto view = host.CreateView();
    auto* rec = host.LastView();
    rec->QueueEvaluateResult(json{{"a", 1}});
    rec->QueueEvaluateError("boom");
    std::vector<EvaluateResult> answers;
    for (const char* script : {"first()", "second()", "third()"})
        view->Evaluate(script, [&](const EvaluateResult& r) { answers.push_back(r); });
    // Evaluate only queues the answer; handlers run from Pump.
    EXPECT_TRUE(answers.empty());
    host.Pump();
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_TRUE(answers[0].ok);
    EXPECT_EQ(*answers[0].value, json({{"a", 1}}));
    EXPECT_FALSE(answers[1].ok);
    EXPECT_EQ(answers[1].error, "boom");
    EXPECT_TRUE(answers[2].ok);
    EXPECT_EQ(*answers[2].value, json(nullptr));
    EXPECT_EQ(rec->Evaluations(), (std::vector<std::string>{"first()", "second()", "third()"}));
}

// Checks the origin filter first, then that Destroy silences work that was already waiting.
TEST(RecorderHostTest, MessagesOnlyFromTrustedOriginsAndNothingAfterDestroy) {
    RecorderHost host;
    auto view = host.CreateView();
    auto* rec = host.LastView();
    Seen seen;
    seen.Watch(*view);
    view->TrustOrigin("https://games.test");
    rec->PostPageMessage("one", "https://games.test");
    rec->PostPageMessage("evil", "https://other.test");
    // A message after the refused one shows that a refusal drops just that message and not the
    // ones behind it.
    rec->PostPageMessage("two", "https://games.test");
    host.Pump();
    EXPECT_EQ(seen.messages, (std::vector<std::string>{"one", "two"}));

    // Stays empty unless the handler runs, which tells "never answered" apart from "answered with
    // an error".
    std::optional<EvaluateResult> answer;
    view->Evaluate("x", [&](const EvaluateResult& r) { answer = r; });
    rec->PostPageMessage("late", "https://games.test");
    // An evaluation and a message from an accepted origin are both waiting at this point, and
    // neither may be delivered by the next Pump. The second Destroy checks that repeating the call
    // does no harm.
    view->Destroy();
    view->Destroy();
    host.Pump();
    EXPECT_FALSE(answer);
    EXPECT_EQ(seen.messages.size(), 2u);
    EXPECT_TRUE(view->Destroyed());
}

// Once its page has ended, a view still answers each call, but with a failure, so callers are not
// left waiting.
TEST(RecorderHostTest, AGonePageFailsItsLoadAndLaterCalls) {
    RecorderHost host;
    auto view = host.CreateView();
    auto* rec = host.LastView();
    Seen seen;
    seen.Watch(*view);
    // Keeps the load pending, so that EndPage has an unfinished load to fail.
    rec->HoldLoads(true);
    view->Load("https://a.test/");
    rec->EndPage("the page's renderer crashed");
    host.Pump();
    EXPECT_EQ(seen.gone, std::vector<std::string>{"the page's renderer crashed"});
    ASSERT_EQ(seen.failed.size(), 1u);
    std::optional<EvaluateResult> answer;
    view->Evaluate("1", [&](const EvaluateResult& r) { answer = r; });
    view->Load("https://a.test/again");
    host.Pump();
    // The handler did run: an evaluation on a gone page is answered with `ok` false rather than
    // dropped.
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->ok);
    // One failure from the load that was pending when the page ended, one from the load started
    // afterwards.
    EXPECT_EQ(seen.failed.size(), 2u);
    // The later calls do not report the page's end again.
    EXPECT_EQ(seen.gone.size(), 1u);
}

TEST(RecorderHostTest, AnEndedSubscriptionIsNotCalledAndMayOutliveItsView) {
    RecorderHost host;
    auto view = host.CreateView();
    auto* rec = host.LastView();
    view->TrustOrigin("https://games.test");
    int calls = 0;
    Subscription sub = view->OnMessage([&](const std::string&) { ++calls; });
    // Moving hands the registration over, so the source is deliberately read afterwards to check
    // that it reports itself inactive.
    Subscription moved = std::move(sub);
    EXPECT_FALSE(sub.Active());
    rec->PostPageMessage("one", "https://games.test");
    host.Pump();
    // The second message comes from the same accepted origin, so the count staying at 1 is due to
    // this Reset alone.
    moved.Reset();
    rec->PostPageMessage("two", "https://games.test");
    host.Pump();
    EXPECT_EQ(calls, 1);
    Subscription outliving = view->OnPageGone([](const std::string&) {});
    // The view goes first while `outliving` still refers to it. From here `rec` must not be used
    // either.
    view.reset();
    EXPECT_TRUE(host.Views().empty());
    // Ending a subscription whose view no longer exists must be harmless.
    outliving.Reset();
}

TEST(RecorderHostTest, StateIsKept) {
    RecorderHost host;
    auto view = host.CreateView();
    view->SetFrame({1, 2, 300, 400});
    view->SetVisible(false);
    // Above the range on purpose: 1.5 is stored as 1.0.
    view->SetAlpha(1.5f);
    view->SetBackgroundColor({0, 0, 0, 0});
    view->ClearCache();
    EXPECT_EQ(view->GetFrame(), (Frame{1, 2, 300, 400}));
    EXPECT_FALSE(view->Visible());
    EXPECT_EQ(view->Alpha(), 1.0f);
    EXPECT_EQ(view->BackgroundColor(), (Rgba{0, 0, 0, 0}));
    EXPECT_EQ(host.LastView()->CacheClears(), 1);
}

// Worlds are recorded at the moment of the call, before any Pump, whereas screenshots are answered
// from Pump.
TEST(RecorderHostTest, WorldsAndScreenshotsAreRecordedAndAnsweredFromPump) {
    RecorderHost host;
    auto view = host.CreateView();
    auto* rec = host.LastView();
    // No world is named, so this script is recorded under ScriptWorld::Page.
    view->AddDocumentStartScript("a()");
    view->AddDocumentStartScript("b()", ScriptWorld::App);
    // A null handler is accepted, and the evaluation is recorded all the same.
    view->Evaluate("c()", nullptr, ScriptWorld::App);
    EXPECT_EQ(rec->DocumentStartWorlds(), (std::vector<ScriptWorld>{ScriptWorld::Page, ScriptWorld::App}));
    EXPECT_EQ(rec->EvaluationWorlds(), std::vector<ScriptWorld>{ScriptWorld::App});

    std::vector<ScreenshotResult> shots;
    // One picture for two captures, so the second has none and fails. The hex escape ends at P,
    // which is no hex digit, leaving four characters.
    rec->QueueScreenshot(ScreenshotResult{true, "\x89PNG", ""});
    view->CaptureScreenshot([&](const ScreenshotResult& r) { shots.push_back(r); });
    view->CaptureScreenshot([&](const ScreenshotResult& r) { shots.push_back(r); });
    EXPECT_TRUE(shots.empty());
    host.Pump();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_TRUE(shots[0].ok);
    EXPECT_EQ(shots[0].png, "\x89PNG");
    EXPECT_FALSE(shots[1].ok) << "without a scripted picture a screenshot fails";
    // Counts requests, not pictures: the failed capture is included.
    EXPECT_EQ(rec->Screenshots(), 2);

    rec->EndPage("renderer crashed");
    host.Pump();
    view->CaptureScreenshot([&](const ScreenshotResult& r) { shots.push_back(r); });
    host.Pump();
    ASSERT_EQ(shots.size(), 3u);
    // The error carries the reason given to EndPage behind a fixed prefix.
    EXPECT_EQ(shots[2].error, "the page is gone: renderer crashed");
}

} // namespace
