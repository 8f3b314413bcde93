// Whole rounds of every provider dialect in the real headless browser: the web game host opens
// the fixture page from an https test host, the page settles its bet and win with the game hub,
// whose balance messages reach the signed-in client on the live socket, and the machine session
// reads the page's messages through the provider's handler. The balance display stays held
// through the round and shows the server's coins once at its end; the out-of-coins road closes the
// page and opens it again (no store is built); the way back leaves nothing blocked.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/BalanceManager.h"
#include "events/lobby/ToggleBlockInteraction.h"
#include "games/WebGameFixture.h"
#include "games/session/MachineManager.h"
#include "platform/engine/Component.h"
#include "platform/webview/ChromiumHost.h"
#include "support/TempFolder.h"
#include "support/TestHostSimulator.h"

namespace GamesTests {
namespace {

using Morrowgate::KestroCasino::BalanceManager;
using nlohmann::json;
using SocketState = Morrowgate::KestroCasino::SocketIoManager::SocketConnectionState;

// Advances the session's delays with the frames, as the program's session object does.
class SessionTicker final : public Platform::Component {
public:
    MachineManager* session = nullptr;
    void OnFrame(float dt) override {
        if (session) session->Tick(dt);
    }
};

struct Dialect {
    const char* provider;
    const char* dialect;
    const char* reportedWin;  // Play'n GO's round end carries no amount
    int spinReports;          // the generic spin start reports the round to the hub
};

class MachineRoundBrowserTest : public WebGameFixture, public ::testing::WithParamInterface<Dialect> {
protected:
    void SetUp() override {
        WebGameFixture::SetUp();
        if (HasFatalFailure()) return;
        // The game pages come from a provider's host of their own, over https.
        ASSERT_TRUE(pageServer_.Start()) << pageServer_.Error();
        pages_ = pageServer_.PagesOrigin() + "/__games/";
        Platform::WebView::ChromiumSettings settings;
        settings.browser.tempRoot = temp_.Path();
        settings.browser.extraArguments = pageServer_.BrowserArguments();
        browser_ = std::make_unique<Platform::WebView::ChromiumHost>(std::move(settings));
        helper->_webViewTemplate = browser_.get();
        ASSERT_TRUE(PumpUntil([&] { return app->SocketIo() && app->SocketIo()->SocketState() == SocketState::CONNECTED; }))
            << "the live socket did not connect";

        auto hands = MachineManager::PlatformHands();
        hands.report = [this](const std::string& op, const MachineManager::Args& args) {
            std::vector<std::string> row{op};
            row.insert(row.end(), args.begin(), args.end());
            reports.push_back(row);
        };
        // Relaunch by name finds the game of this test, which the catalogue does not hold.
        hands.loadGame = [this](const std::string& name) {
            relaunched.push_back(name);
            helper->LaunchGameFromGameInfo(game_, "main");
        };
        hands.settleBetDelay = [] { return 0.5; };
        MachineSession::Register(nullptr);
        machine = std::make_unique<MachineManager>(hands);
        ticker_ = Platform::GameObject::Create("SessionTicker")->AddComponent<SessionTicker>();
        ticker_->session = machine.get();
        Ostrel::Events::EventDispatcher::AddListener("BLOCK_INTERACTION", interaction_);
        Ostrel::Events::EventDispatcher::AddListener("TRIGGER_OPEN_STORE", store_);
    }

    void TearDown() override {
        Ostrel::Events::EventDispatcher::RemoveListener("BLOCK_INTERACTION", interaction_);
        Ostrel::Events::EventDispatcher::RemoveListener("TRIGGER_OPEN_STORE", store_);
        if (ticker_) ticker_->Object().Destroy();
        WebGameFixture::TearDown();
        machine.reset();
        browser_.reset();
    }

    // Frames with the browser pumped, until the condition holds; false after the bound.
    bool PumpUntil(const std::function<bool()>& done, std::chrono::seconds bound = std::chrono::seconds(45)) {
        auto end = std::chrono::steady_clock::now() + bound;
        while (!done()) {
            if (std::chrono::steady_clock::now() > end) return false;
            browser_->Pump();
            Frames(1);
            NoteDisplay();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }
    void NoteDisplay() {
        auto* balance = BalanceManager::Instance();
        if (balance && (shown.empty() || shown.back() != balance->DisplayedBalance())) shown.push_back(balance->DisplayedBalance());
    }

    std::optional<json> Eval(const std::string& script) {
        if (!helper->_webView) return std::nullopt;
        std::optional<Platform::WebView::EvaluateResult> answer;
        helper->_webView->Evaluate(script, [&](const Platform::WebView::EvaluateResult& r) { answer = r; });
        if (!PumpUntil([&] { return answer.has_value() || !helper->_webView; })) return std::nullopt;
        if (!answer || !answer->ok || !answer->value) return std::nullopt;
        return *answer->value;
    }
    // What the page says of its round.
    json Round() {
        auto text = Eval("JSON.stringify(window.fixtureRound || null)");
        if (!text || !text->is_string()) return json();
        return json::parse(text->get<std::string>(), nullptr, false);
    }
    bool RoundAt(const std::string& phase) {
        return PumpUntil([&] {
            auto round = Round();
            return round.is_object() && round.value("phase", "") == phase;
        });
    }

    void Open(const Dialect& d) {
        game_ = Game(std::string("web_") + d.dialect, d.provider,
                     pages_ + d.dialect + "/index.html?lang=en&hub=" + simulator->BaseUrl(), R"({"gameType":"slots"})");
        helper->LaunchGameFromGameInfo(game_, "main");
        ASSERT_TRUE(PumpUntil([&] { return machine->PageReady() && helper->IsWebviewActive(); })) << "the page never said it was ready";
    }
    int64_t ServerCoins() const { return app->UserInfo()->Coins; }
    int Reported(const std::string& op) const {
        return static_cast<int>(std::count_if(reports.begin(), reports.end(), [&](const auto& r) { return r[0] == op; }));
    }
    void ExpectReleased() {
        auto* balance = BalanceManager::Instance();
        ASSERT_NE(balance, nullptr);
        EXPECT_FALSE(balance->AreUpdatesBlocked()) << "the balance display stays blocked";
        EXPECT_FALSE(inputLocked_) << "input stays locked";
    }

    std::unique_ptr<MachineManager> machine;
    std::vector<std::vector<std::string>> reports;
    std::vector<std::string> relaunched;
    std::vector<int64_t> shown;  // the display's values, each change once
    int storeAsked = 0;

private:
    void OnInteraction(const Ostrel::Events::IEvent& event) {
        if (auto* e = dynamic_cast<const Morrowgate::KestroCasino::ToggleBlockInteraction*>(&event)) inputLocked_ = e->blocked;
    }
    void OnStore(const Ostrel::Events::IEvent&) { ++storeAsked; }

    TestSupport::TestHostSimulator pageServer_;
    TestSupport::TempFolder temp_;
    std::unique_ptr<Platform::WebView::ChromiumHost> browser_;
    SessionTicker* ticker_ = nullptr;
    std::string pages_;
    Games game_;
    bool inputLocked_ = false;
    Ostrel::Events::Callback interaction_{this, &MachineRoundBrowserTest::OnInteraction};
    Ostrel::Events::Callback store_{this, &MachineRoundBrowserTest::OnStore};
};

TEST_P(MachineRoundBrowserTest, ARoundHoldsTheDisplayAndShowsTheServersCoinsOnceAtItsEnd) {
    ASSERT_NO_FATAL_FAILURE(Open(GetParam()));
    ASSERT_TRUE(PumpUntil([&] { return !BalanceManager::Instance()->IsCountingUp(); }));
    const int64_t before = ServerCoins();
    ASSERT_EQ(BalanceManager::Instance()->DisplayedBalance(), before);
    shown.clear();

    ASSERT_TRUE(Eval("window.fixtureStartRound(100, 40), true"));
    ASSERT_TRUE(RoundAt("started"));
    // The start reaches the session through the provider's handler and holds the display.
    ASSERT_TRUE(PumpUntil([&] { return Reported("DispatchMachinePlayEvent") == 1 && BalanceManager::Instance()->AreUpdatesBlocked(); }));

    ASSERT_TRUE(Eval("window.fixtureSettleRound(), true"));
    ASSERT_TRUE(RoundAt("settled"));
    EXPECT_EQ(Round().value("coins", int64_t(-1)), before - 60);
    // Both balance messages arrive while the round runs; the display does not move.
    ASSERT_TRUE(PumpUntil([&] { return ServerCoins() == before - 60; }));
    EXPECT_EQ(BalanceManager::Instance()->DisplayedBalance(), before);

    ASSERT_TRUE(Eval("window.fixtureEndRound()"));
    ASSERT_TRUE(PumpUntil([&] {
        return Reported("DispatchMachineResultsEvent") == 1 && BalanceManager::Instance()->DisplayedBalance() == before - 60;
    }));
    const std::vector<std::string> result{"DispatchMachineResultsEvent", machine->GetActiveMachine(), "-", GetParam().reportedWin, "-"};
    EXPECT_NE(std::find(reports.begin(), reports.end(), result), reports.end()) << "the win the page reported";
    EXPECT_EQ(shown, (std::vector<int64_t>{before, before - 60})) << "one update, to the server's coins";
    int spins = 0;
    for (const auto& r : admin->Requests()) {
        if (r.path != "/thornax/spin") continue;
        ++spins;
        auto body = json::parse(r.body, nullptr, false);
        EXPECT_EQ(body.value("wager", 0), 100);
        EXPECT_EQ(body.value("spinnumber", 0), 1);
        EXPECT_EQ(body.value("hash", ""), app->AuthHashExt());
    }
    EXPECT_EQ(spins, GetParam().spinReports);

    helper->ReturnToLobby();
    ASSERT_TRUE(PumpUntil([&] { return !helper->IsWebviewActive(); }));
    ExpectReleased();
    EXPECT_EQ(BalanceManager::Instance()->DisplayedBalance(), ServerCoins());
}

TEST_P(MachineRoundBrowserTest, TooFewCoinsTakeTheOutOfCoinsRoadAndThePageOpensAgain) {
    ASSERT_NO_FATAL_FAILURE(Open(GetParam()));
    // The player is left with 30 coins.
    auto answer = admin->Call("POST", "/balance", json{{"hash", app->AuthHash()}, {"coins", 30 - ServerCoins()}}.dump());
    ASSERT_EQ(answer.first, 200) << answer.second;
    ASSERT_TRUE(PumpUntil([&] { return ServerCoins() == 30; }));
    ASSERT_EQ(Posted("WEBVIEW_OPENED"), 1);

    ASSERT_TRUE(Eval("window.fixtureStartRound(100, 0), true"));
    ASSERT_TRUE(PumpUntil([&] { return !relaunched.empty(); })) << "the page's out-of-coins word was not heard";
    EXPECT_EQ(relaunched, std::vector<std::string>{machine->GetActiveMachine()});
    EXPECT_EQ(storeAsked, 1) << "the store is asked for, though none opens";
    EXPECT_EQ(Reported("DispatchOutOfCoinsEvent"), 1);
    EXPECT_EQ(Reported("DispatchMachinePlayEvent"), 0) << "no round was started";
    ASSERT_TRUE(PumpUntil([&] { return machine->PageReady() && helper->IsWebviewActive() && Posted("WEBVIEW_OPENED") == 2; }))
        << "the game did not open again";
    EXPECT_FALSE(machine->RelaunchPending());

    helper->ReturnToLobby();
    ASSERT_TRUE(PumpUntil([&] { return !helper->IsWebviewActive(); }));
    ExpectReleased();
    EXPECT_EQ(BalanceManager::Instance()->DisplayedBalance(), 30);
}

// A round server that fails is the round's failure, not the player's lack of coins: the page
// stays, no store is asked for, and nothing is left held once the player leaves.
TEST_P(MachineRoundBrowserTest, ARoundServerFailureFailsTheRoundAndIsNotOutOfCoins) {
    ASSERT_NO_FATAL_FAILURE(Open(GetParam()));
    for (const char* step : {"bet", "win"}) {
        SCOPED_TRACE(step);
        const json route{{"method", "POST"},
                         {"path", std::string("/__games/round/") + step},
                         {"status", 500},
                         {"once", true},
                         {"headers", {{"Access-Control-Allow-Origin", "*"}}},
                         {"json", {{"msg", "the round server is down"}}}};
        auto answer = admin->Call("POST", "/routes", route.dump());
        ASSERT_LT(answer.first, 300) << answer.second;
        ASSERT_TRUE(Eval("window.fixtureStartRound(100, 40), true"));
        ASSERT_TRUE(RoundAt("started"));
        ASSERT_TRUE(Eval("window.fixtureSettleRound(), true"));
        // The page may be gone already: closed as out of coins.
        ASSERT_TRUE(PumpUntil([&] {
            if (!relaunched.empty() || storeAsked) return true;
            auto round = Round();
            return round.is_object() && round.value("phase", "") != "settling";
        }));
        ASSERT_TRUE(relaunched.empty()) << "the page was closed as out of coins";
        ASSERT_EQ(Round().value("phase", ""), "failed");
    }
    EXPECT_TRUE(relaunched.empty()) << "the page was closed as out of coins";
    EXPECT_EQ(storeAsked, 0);
    EXPECT_EQ(Reported("DispatchOutOfCoinsEvent"), 0);
    EXPECT_TRUE(helper->IsWebviewActive());

    helper->ReturnToLobby();
    ASSERT_TRUE(PumpUntil([&] { return !helper->IsWebviewActive(); }));
    ExpectReleased();
}

INSTANTIATE_TEST_SUITE_P(EveryDialect, MachineRoundBrowserTest,
                         ::testing::Values(Dialect{"Kestro", "generic", "40", 1}, Dialect{"spin", "spin", "40", 0},
                                           Dialect{"Leap", "leap", "40", 0}, Dialect{"Everi", "everi", "40", 0},
                                           Dialect{"PlayNGo", "playngo", "0", 0}),
                         [](const auto& info) { return std::string(info.param.dialect); });

} // namespace
} // namespace GamesTests
