// The page bridge script in the real headless browser, on the simulator's fixture game pages:
// early messages, batching and priority, the acknowledgement and the resend of a lost batch,
// hostile frames and forged calls, and the app's messages reaching only the game's origin.
#include "games/BridgeScript.h"
#include "games/PageBatch.h"
#include "platform/webview/ChromiumHost.h"
#include "support/SimulatorAdmin.h"
#include "support/TempFolder.h"
#include "support/TestHostSimulator.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

using namespace Platform::WebView;
using Morrowgate::KestroCasino::BridgeScript;
using Morrowgate::KestroCasino::PageBatch;
using nlohmann::json;

namespace {

// The pages come over https from a test host name, as a provider's would.
class GameBridgeBrowserTest : public ::testing::Test {
protected:
    // The simulator starts first because the browser arguments, the page origin and the admin
    // address are all read from it.
    void SetUp() override {
        ASSERT_TRUE(simulator_.Start()) << simulator_.Error();
        ChromiumSettings settings;
        settings.browser.tempRoot = temp_.Path();
        settings.browser.extraArguments = simulator_.BrowserArguments();
        host_.emplace(std::move(settings));
        // The game pages come from a provider-like host over https.
        origin_ = simulator_.PagesOrigin();
        admin_ = std::make_unique<TestSupport::SimulatorAdmin>(simulator_.BaseUrl());
    }
    // The view goes before the host that made it. The subscriptions' callbacks write to this
    // fixture's members, so they are dropped here while those members still exist.
    void TearDown() override {
        view_.reset();
        subscriptions_.clear();
        host_.reset();
    }

    // Browser events reach the callbacks while the host is pumped, so waits go through this loop
    // rather than a plain sleep. The condition is tested before the clock and before the first
    // pump, so one that already holds returns at once. False means the bound passed.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::seconds bound = std::chrono::seconds(30)) {
        auto end = std::chrono::steady_clock::now() + bound;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            host_->Pump();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    BridgeScript::Options Options() const {
        BridgeScript::Options options;
        options.gameOrigin = origin_;
        // The forged envelope in the hostile frames test repeats this nonce, so the two must
        // change together.
        options.nonce = "nonce-1";
        options.trustedHosts = {"example.test"};
        options.allowHttp = false;
        // A short resend time lets a lost batch come back well inside the 30-second bound of the
        // waits.
        options.resendMS = 400;
        return options;
    }

    // A view on the dialect's page with the bridge at document start, as the host makes it;
    // extraStart runs before the bridge.
    void Open(const std::string& dialect, const BridgeScript::Options& options, const std::string& extraStart = "",
              const std::string& provider = "spin") {
        // The origin and the callbacks are set before the load begins, so no early event or
        // message is missed.
        view_ = host_->CreateView();
        view_->TrustOrigin(origin_);
        subscriptions_.push_back(view_->OnLoadFinished([this](const std::string&) { ++finished_; }));
        subscriptions_.push_back(view_->OnLoadFailed([this](const LoadFailure& f) { failures_.push_back(f.reason); }));
        // The options are captured by value because the callback lives on after Open has returned
        // and its parameter may be gone.
        subscriptions_.push_back(view_->OnMessage([this, options](const std::string& m) {
            auto batch = PageBatch::Decode(m, options.nonce);
            if (!batch) {
                // Refused texts are kept so that a test can tell a message that was turned away
                // from one that never arrived.
                refused_.push_back(m);
                return;
            }
            batches_.push_back(*batch);
            // The flag is read for each message, so a test that wants to hold back
            // acknowledgements clears it before calling Open. The acknowledgement runs in the
            // app's world, where the bridge lives.
            if (autoAck_) view_->Evaluate(BridgeScript::AcknowledgeScript(batch->seq), nullptr, Platform::WebView::ScriptWorld::App);
        }));
        if (!extraStart.empty()) view_->AddDocumentStartScript(extraStart);
        // The same script is built twice. The copy with true is kept for the test to run once the
        // page has finished, and the copy with false goes in at document start, where it can
        // collect messages without sending them.
        armed_ = BridgeScript::Build(options, {1, 5, 10}, {100, 500}, provider, true);
        view_->AddDocumentStartScript(BridgeScript::Build(options, {1, 5, 10}, {100, 500}, provider, false), Platform::WebView::ScriptWorld::App);
        // As the host does: the load follows a round trip, once the bridge is in place.
        std::optional<EvaluateResult> placed;
        view_->Evaluate("0", [&](const EvaluateResult& r) { placed = r; });
        ASSERT_TRUE(PumpUntil([&] { return placed.has_value(); }));
        view_->Load(origin_ + "/__games/" + dialect + "/index.html?lang=en");
        // Either outcome ends the wait, so a failed load is reported with its reason at once
        // instead of running into the time limit.
        ASSERT_TRUE(PumpUntil([&] { return finished_ + failures_.size() > 0; }));
        ASSERT_EQ(finished_, 1) << (failures_.empty() ? "" : failures_[0]);
    }

    // The page's own scripts run in the page's world; the bridge lives in the app's.
    std::optional<json> EvalApp(const std::string& script) { return Eval(script, Platform::WebView::ScriptWorld::App); }
    // The answer has three forms: empty when no reply came in time, an object with an "error" key
    // when the script failed, and otherwise the script's value. Comparing with a plain number
    // therefore fails in the first two cases, and a script error is printed in the test output.
    std::optional<json> Eval(const std::string& script,
                             Platform::WebView::ScriptWorld world = Platform::WebView::ScriptWorld::Page) {
        std::optional<EvaluateResult> answer;
        view_->Evaluate(script, [&](const EvaluateResult& r) { answer = r; }, world);
        if (!PumpUntil([&] { return answer.has_value(); })) return std::nullopt;
        if (!answer->ok) return json{{"error", answer->error}};
        return *answer->value;
    }
    // The batch's message texts, each parsed.
    static std::vector<json> Messages(const PageBatch& batch) {
        auto doc = json::parse(batch.data);
        return doc.at("eventJson").get<std::vector<json>>();
    }
    // The count is a total since batches_ was last cleared, so callers waiting for one more pass
    // the current size plus one.
    bool WaitForBatches(size_t n) {
        return PumpUntil([&] { return batches_.size() >= n; });
    }

    TestSupport::TestHostSimulator simulator_;
    TestSupport::TempFolder temp_;
    std::optional<ChromiumHost> host_;
    std::unique_ptr<TestSupport::SimulatorAdmin> admin_;
    std::string origin_;
    std::unique_ptr<WebView> view_;
    // Each handle keeps its callback registered, which is why they are stored here and not left as
    // locals of Open.
    std::vector<Subscription> subscriptions_;
    int finished_ = 0;
    std::vector<std::string> failures_;
    std::vector<PageBatch> batches_;
    std::vector<std::string> refused_;
    std::string armed_;
    bool autoAck_ = true;
};

TEST_F(GameBridgeBrowserTest, AnEarlyReadyMessageWaitsAndAFinishedPageIsArmedOnce) {
    Open("generic", Options());
    // Posted while the page was still loading: kept, not sent before the bridge is armed.
    EXPECT_TRUE(batches_.empty());
    // The arming script answers 1 when it starts the bridge and 0 when this document is already
    // armed.
    EXPECT_EQ(EvalApp(armed_), json(1));
    ASSERT_TRUE(WaitForBatches(1));
    auto first = Messages(batches_[0]);
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first[0]["name"], "gameReady");
    // A second page-finished of the same document injects nothing more.
    EXPECT_EQ(EvalApp(armed_), json(0));
    EXPECT_EQ(Eval("window.fixtureSay({name:'gameStart'}); 1"), json(1));
    auto sent = batches_.size();
    // Flushing by hand sends the queue now instead of waiting for the bridge's own timer.
    EXPECT_EQ(EvalApp("window.handleEventQueue(); 1"), json(1));
    ASSERT_TRUE(WaitForBatches(sent + 1));
    int starts = 0;
    // The message is counted over all batches that came after the flush. A second listener would
    // have queued it twice and made the count 2.
    for (size_t i = sent; i < batches_.size(); ++i)
        for (const auto& m : Messages(batches_[i])) starts += m.value("name", "") == "gameStart";
    EXPECT_EQ(starts, 1) << "one listener per document";
    // The ready message made the page post the bet stops, only to the game's origin.
    ASSERT_TRUE(PumpUntil([&] {
        auto got = Eval("JSON.stringify(window.fixtureReceived)");
        return got && got->get<std::string>().find("betStops") != std::string::npos;
    }));
    // There are two layers of JSON: the page's list is one text, and each entry in it is itself a
    // text to parse.
    auto received = json::parse(Eval("JSON.stringify(window.fixtureReceived)")->get<std::string>());
    bool found = false;
    for (const auto& text : received) {
        auto m = json::parse(text.get<std::string>());
        if (m["name"] == "betStops") {
            found = true;
            // These are the lines and coins that Open passed to Build, so this follows them from
            // the app through the script into the page.
            EXPECT_EQ(m["data"]["lines"], json({1, 5, 10}));
            EXPECT_EQ(m["data"]["coins"], json({100, 500}));
        }
    }
    EXPECT_TRUE(found);
}

TEST_F(GameBridgeBrowserTest, OrdinaryMessagesLeaveTogetherAndPriorityOnesAtOnceAhead) {
    // The test acknowledges by hand to control when the bridge may send again.
    autoAck_ = false;
    auto options = Options();
    options.timeoutMS = 600000; // only our own calls send
    Open("generic", options);
    ASSERT_EQ(EvalApp(armed_), json(1));
    ASSERT_TRUE(WaitForBatches(1)); // the early ready message
    // In flight: nothing else leaves until acknowledged.
    ASSERT_EQ(Eval("window.fixtureSay({name:'a'}); window.fixtureSay({name:'b'}); "
                   "window.fixtureSay({name:'spin', data:{state:'RESULT'}}); 1"),
              json(1));
    // Posted messages arrive later than the call that posts them, so the test waits until both
    // queues together hold all three before it checks that none has left.
    ASSERT_TRUE(PumpUntil([&] {
        auto n = EvalApp("window.eventObj.messageQueue.length + window.eventObj.priorityMessageQueue.length");
        return n && *n == json(3);
    }));
    EXPECT_EQ(batches_.size(), 1u);
    // Acknowledging the first batch frees the bridge to send. The priority message was posted last
    // but leaves next, alone, and the two ordinary ones need another acknowledgement.
    EXPECT_EQ(EvalApp(BridgeScript::AcknowledgeScript(batches_[0].seq)), json(0));
    ASSERT_TRUE(WaitForBatches(2));
    auto priority = Messages(batches_[1]);
    ASSERT_EQ(priority.size(), 1u);
    EXPECT_EQ(priority[0]["data"]["state"], "RESULT");
    EXPECT_EQ(EvalApp(BridgeScript::AcknowledgeScript(batches_[1].seq)), json(0));
    ASSERT_TRUE(WaitForBatches(3));
    // The match covers the order and the joining of the messages: a comes before b, in one batch,
    // as they were posted.
    EXPECT_NE(batches_[2].data.find(R"({"name":"a"}, {"name":"b"})"), std::string::npos) << batches_[2].data;
}

TEST_F(GameBridgeBrowserTest, ReservedCharactersSurviveTheBatch) {
    Open("generic", Options());
    ASSERT_EQ(EvalApp(armed_), json(1));
    ASSERT_TRUE(WaitForBatches(1));
    ASSERT_EQ(Eval(R"(window.fixtureSay({name:'gameEnd', data:{note:'a & b # c % d + e =f ?g \u00e9'}}); 1)"), json(1));
    // The wait looks for the content and not for a batch count, because the ready message has a
    // batch of its own.
    ASSERT_TRUE(PumpUntil([&] {
        for (const auto& b : batches_)
            if (b.data.find("gameEnd") != std::string::npos) return true;
        return false;
    }));
    for (const auto& b : batches_)
        for (const auto& m : Messages(b))
            if (m.value("name", "") == "gameEnd") EXPECT_EQ(m["data"]["note"], "a & b # c % d + e =f ?g \u00e9");
}

TEST_F(GameBridgeBrowserTest, ALostBatchIsSentAgainUntilAcknowledged) {
    // The first delivery never reaches the app.
    const std::string dropFirst =
        "(function(){var real=window.kestroPostMessage,dropped=false;"
        "window.kestroPostMessage=function(m){if(!dropped){dropped=true;return;}return real(m);};})();";
    Open("generic", Options(), dropFirst);
    ASSERT_EQ(EvalApp(armed_), json(1));
    ASSERT_TRUE(WaitForBatches(1));
    // The first batch to arrive must carry number 1, so a repeated delivery may not take a new
    // number.
    EXPECT_EQ(batches_[0].seq, 1);
    EXPECT_EQ(Messages(batches_[0])[0]["name"], "gameReady");
}

TEST_F(GameBridgeBrowserTest, HostileFramesAndForgedCallsReachNothing) {
    Open("generic", Options());
    ASSERT_EQ(EvalApp(armed_), json(1));
    ASSERT_TRUE(WaitForBatches(1));
    // Batches from before the frames exist are left out of the checks below.
    const size_t before = batches_.size();
    // A sandboxed frame (origin "null") posts a priority message to the page; a frame of the
    // same origin calls the message function itself with a well-formed envelope.
    const std::string envelope = json{{"nonce", "nonce-1"}, {"seq", 99}, {"data", "{\"eventJson\":[]}"}}.dump();
    // The frame's closing script tag is split in two and joined by the page's script. Dumping the
    // envelope as JSON turns it into a quoted script literal, so its own quotes cannot end the
    // call early. The catch keeps a failing call in the second frame from raising a page error.
    ASSERT_EQ(Eval("(function(){var a=document.createElement('iframe');a.sandbox='allow-scripts';"
                   "a.srcdoc=\"<script>parent.postMessage(JSON.stringify({name:'outOfCoins'}),'*')</scr\"+\"ipt>\";"
                   "document.body.appendChild(a);"
                   "var b=document.createElement('iframe');b.srcdoc='<p>x</p>';document.body.appendChild(b);"
                   "b.onload=function(){try{b.contentWindow.kestroPostMessage(" +
                   json(envelope).dump() + ")}catch(e){}};return 1;})()"),
              json(1));
    // Let both frames run, then flush what the bridge holds.
    ASSERT_TRUE(PumpUntil([&] {
        auto n = Eval("document.querySelectorAll('iframe').length");
        return n && *n == json(2);
    }));
    // Nothing can signal that a message did not come, so fixed pauses give the frames and then the
    // flush time to act. Sleeping does not pump the host. The evaluation at the end does, and it
    // delivers whatever is still waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EvalApp("window.handleEventQueue(); 1");
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Eval("1");
    for (size_t i = before; i < batches_.size(); ++i) {
        EXPECT_EQ(batches_[i].data.find("outOfCoins"), std::string::npos);
        EXPECT_NE(batches_[i].seq, 99);
    }
    // The forged envelope has the right nonce and would pass Decode. It must therefore be missing
    // from both lists, which shows that the call never reached the app's handler.
    for (const auto& r : refused_) EXPECT_EQ(r.find("\"seq\":99"), std::string::npos);
}

TEST_F(GameBridgeBrowserTest, TheAppsMessagesReachOnlyTheGamesOrigin) {
    Open("generic", Options());
    ASSERT_EQ(EvalApp(armed_), json(1));
    // To another origin: the browser drops it; to the game's: the page records it.
    Eval(BridgeScript::VolumeScript(true, "https://elsewhere.example.test"));
    Eval(BridgeScript::VolumeScript(true, origin_));
    Eval(BridgeScript::BalanceIncreasedScript(16777217, origin_));
    // The page's record is read from the simulator and can lag behind the scripts, so it is polled
    // until both expected messages are there.
    ASSERT_TRUE(PumpUntil([&] {
        auto r = admin_->Call("GET", "/games/received?dialect=generic", "");
        return r.first == 200 && json::parse(r.second).size() >= 2;
    }));
    auto received = json::parse(admin_->Call("GET", "/games/received?dialect=generic", "").second);
    std::vector<std::string> texts;
    for (const auto& r : received) texts.push_back(r["data"]);
    EXPECT_NE(std::find(texts.begin(), texts.end(), R"({"name":"volume","data":{"volume":0}})"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), R"({"name":"balanceIncreased","data":{"balance":16777217}})"), texts.end());
    int volumes = 0;
    // Each text adds at most 1, although the word occurs twice in a volume message. The script for
    // the other origin ran first, so a wrong delivery would make the sum 2.
    for (const auto& t : texts) volumes += t.find("volume\"") != std::string::npos;
    EXPECT_EQ(volumes, 1) << "the one to another origin was never delivered";
}

TEST_F(GameBridgeBrowserTest, EveryDialectsReadyMessageReachesTheApp) {
    struct Case {
        const char* dialect;
        const char* ready; // what the batch holds
        bool betStops;
    };
    // Each dialect spells its ready message in its own way, down to the case of the key, so the
    // search is for the exact text.
    const Case cases[] = {
        {"generic", R"("name":"gameReady")", true},
        {"spin", R"("Event":"loaded")", false},
        {"leap", R"("Name":"gameReady")", false},
        {"everi", R"("id":"GAME_LOADED")", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dialect);
        // One fixture serves all four dialects. Open expects exactly one finished load, and an old
        // batch could satisfy the wait for the ready message, so both are reset for each round.
        batches_.clear();
        finished_ = 0;
        Open(c.dialect, Options());
        ASSERT_EQ(EvalApp(armed_), json(1));
        ASSERT_TRUE(PumpUntil([&] {
            for (const auto& b : batches_)
                if (b.data.find(c.ready) != std::string::npos) return true;
            return false;
        }));
        auto stops = Eval("window.fixtureReceived.filter(function(t){return t.indexOf('betStops')>=0}).length");
        ASSERT_TRUE(stops);
        if (c.betStops) {
            // The bet stops may arrive after the ready batch, so the positive case waits for
            // exactly one.
            ASSERT_TRUE(PumpUntil([&] {
                auto n = Eval("window.fixtureReceived.filter(function(t){return t.indexOf('betStops')>=0}).length");
                return n && *n == json(1);
            }));
        } else {
            EXPECT_EQ(*stops, json(0)) << "only a ready message with isReady true asks for bet stops";
        }
        // The view and its callbacks end in the same order as in TearDown, before the next round
        // makes new ones.
        view_.reset();
        subscriptions_.clear();
    }
}

TEST_F(GameBridgeBrowserTest, PlayNGoGetsItsListenersAndAnswersReady) {
    // The provider argument matters here: it makes Build include the extra sender that the other
    // dialects do not get.
    Open("playngo", Options(), "", "PlayNGo");
    ASSERT_EQ(EvalApp(armed_), json(1));
    ASSERT_TRUE(PumpUntil([&] {
        for (const auto& b : batches_)
            if (b.data.find(R"("type":"gameReady")") != std::string::npos) return true;
        return false;
    }));
    auto registered = Eval("window.fixtureReceived.filter(function(t){return t.indexOf('addEventListener')>=0}).length");
    ASSERT_TRUE(registered);
    // The page must have received nine listener registrations, so a change to the list of events
    // in the script has to change this number too.
    EXPECT_EQ(*registered, json(9));
}

} // namespace
