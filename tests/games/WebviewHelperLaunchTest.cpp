// The launch roads of the web game host against the simulator: addresses, token requests,
// failures and the page's life around them, with a scripted web view.
#include "games/WebGameFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "framework/web/UriQueryBuilder.h"
#include "platform/sdk/SystemBrowser.h"
#include "lobby/catalogue/GameDataManager.h"
#include "ui/dialogs/ErrorGenericDialog.h"
#include "ui/dialogs/SystemDialogData.h"

namespace GamesTests {
namespace {

using Ostrel::Web::UriQueryBuilder;
using Morrowgate::KestroCasino::DialogName;

class WebviewHelperLaunchTest : public WebGameFixture {
protected:
    std::string Url(const std::string& rest) const { return simulator->BaseUrl() + "/__pages/" + rest; }
    std::string ErrorTitle() const {
        // A missing dialog, or one of another type, gives null from the cast; the readable text
        // then shows up in the failed comparison.
        auto* dialog = dynamic_cast<ErrorGenericDialog*>(Dialog(DialogName::ERROR_GENERIC));
        return dialog && dialog->titleText ? dialog->titleText->GetText() : "<no error dialog>";
    }
};

TEST_F(WebviewHelperLaunchTest, EveryRoadLoadsItsAddressWithTheRightToken) {
    struct Case {
        const char* provider;
        const char* tokenPath;  // "" when the road asks for none
        std::vector<std::pair<std::string, std::string>> keys;
    };
    const std::string ext = HashExt();
    const std::string user = UserId();
    ASSERT_FALSE(ext.empty());
    // The expected machineId is the game's name, such as "g_spin", and not the "m-g_spin" that
    // Game puts in its machineID. The "ext-7" comes out of the game's data text, and the IWG
    // session is the hash with "IWG" in front.
    const std::vector<Case> cases{
        {"spin", "", {{"game_session", ext}, {"playerId", user}, {"machineId", "g_spin"}}},
        {"Leap", "", {{"player_id", ext}}},
        {"PlayNGo", "/playngo/getToken", {{"channel", "mobile"}, {"user", user}, {"origin", "http://127.0.0.1"}}},
        {"QDV", "/thornax/getToken", {{"accountId", user}, {"game_session", ext}, {"gameId", "ext-7"}, {"platform", "android"}}},
        {"IWG", "/thornax/getToken", {{"game_session", "IWG" + ext}, {"playerId", user}, {"machineId", "g_IWG"}}},
        {"Everi", "/everi/getToken", {}},
        {"DWG", "", {{"game_session", ext}, {"playerId", user}, {"machineId", "g_DWG"}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.provider);
        // Drops the requests of the case before. QDV and IWG ask at the same path, so without this
        // the second would find two token requests instead of one.
        admin->Reset();
        const size_t viewsBefore = views.Views().size();
        // The address already has a query, which must survive: "keep" has to stay the first item,
        // with the road's own keys after it.
        Launch(Game(std::string("g_") + c.provider, c.provider, Url("game.html?keep=1"), R"({"externalId":"ext-7"})"));
        ASSERT_TRUE(Until([&] { return views.Views().size() > viewsBefore || views.Views().size() == 1; }));
        ASSERT_TRUE(WaitForPage());
        UriQueryBuilder query{std::string_view(Loaded())};
        EXPECT_EQ(query.QueryItems()->begin()->first, "keep");
        for (const auto& [key, value] : c.keys) {
            ASSERT_TRUE(query.QueryItems()->Contains(key)) << key;
            EXPECT_EQ(query.Item(key), value) << key;
        }
        auto tokens = std::string(c.tokenPath).empty() ? std::vector<TestSupport::RecordedRequest>{} : Requests(c.tokenPath);
        if (*c.tokenPath) {
            ASSERT_EQ(tokens.size(), 1u);
            auto body = nlohmann::json::parse(tokens[0].body);
            // The token endpoints do not agree on the spelling of this field, so either one is
            // accepted.
            auto hash = body.contains("hash") ? body["hash"] : body["Hash"];
            EXPECT_EQ(hash, ext);
        }
        // The session's list grows through the whole loop, so the newest entry is the one of this
        // case.
        EXPECT_EQ(session.recorded.back(), std::string("g_") + c.provider);
        // Every road but the default one stores the current game, privately.
        ASSERT_TRUE(Until([&] { return std::string(c.provider) == "DWG" || !Requests("/setuserdata").empty(); }));
        bool stored = false;
        for (const auto& r : Requests("/setuserdata")) {
            auto body = nlohmann::json::parse(r.body);
            // Other settings may be stored through the same path, so the requests are picked by
            // their key.
            if (body.value("key", "") == "settings.currentGame") {
                stored = true;
                EXPECT_EQ(body.value("value", ""), std::string("g_") + c.provider);
                // The default is true, so a request that leaves the field out fails here just like
                // a public one.
                EXPECT_FALSE(body.value("public", true));
            }
        }
        EXPECT_EQ(stored, std::string(c.provider) != "DWG");
        // Ends the page so that the next provider starts without one.
        helper->ReturnToLobby();
    }
}

TEST_F(WebviewHelperLaunchTest, AHostileTokenIsLoadedEscapedAndStaysOneValue) {
    // Each part would break an address if put in as it is: "+" reads as a space, "&playerId="
    // starts another item, "#" begins the fragment, "%41" decodes to "A", and the last space is
    // not allowed at all.
    const std::string hostile = "a+b/c=&playerId=evil#cut%41 ";
    admin->Route("POST", "/everi/getToken", TestSupport::SimulatorAnswer::Json({{"status", "ok"}, {"token", hostile}}));
    Launch(Game("evr", "Everi", Url("game.html")));
    ASSERT_TRUE(WaitForPage());
    const std::string loaded = Loaded();
    // The raw address is checked before parsing, since an unescaped "#" would cut the query short.
    EXPECT_EQ(loaded.find('#'), std::string::npos) << loaded;
    EXPECT_EQ(loaded.find(' '), std::string::npos) << loaded;
    UriQueryBuilder query{std::string_view(loaded)};
    // Getting the exact text back shows one escape and one decode; a token escaped twice would
    // come back with its percent codes still in it.
    EXPECT_EQ(query.Item("token"), hostile);
    EXPECT_FALSE(query.QueryItems()->Contains(std::string("playerId")));
}

TEST_F(WebviewHelperLaunchTest, AFailedTokenResetsTheSessionAndEndsInTheErrorDialog) {
    // Three ways to fail: an error status, a success answer whose token is empty, and a success
    // status with a body that is not JSON. They must end alike.
    for (const auto& answer : {TestSupport::SimulatorAnswer::Json({{"msg", "no"}}, 500),
                               TestSupport::SimulatorAnswer::Json({{"status", "ok"}, {"token", ""}}),
                               TestSupport::SimulatorAnswer::Text("{broken", 200)}) {
        admin->Reset();
        // Starts the event counts afresh, so the checks for exactly one event hold in each round.
        posted.clear();
        admin->Route("POST", "/playngo/getToken", answer);
        Launch(Game("png", "PlayNGo", Url("game.html")));
        ASSERT_TRUE(Until([&] { return Dialog(DialogName::ERROR_GENERIC) != nullptr; }));
        EXPECT_EQ(ErrorTitle(), "Error");
        // The token is fetched before a view is made, so a failed request leaves no view behind.
        EXPECT_TRUE(views.Views().empty());
        // Posted although no page was opened: this is how the reset of the session shows.
        EXPECT_EQ(Posted("WEBVIEW_BRINDEL_CLOSED"), 1);
        // The way back to the lobby waits for the dialog, so the test closes it before it looks
        // for RETURN_TO_LOBBY.
        popups->CloseActiveDialogsByName(DialogName::ERROR_GENERIC, true);
        ASSERT_TRUE(Until([&] { return Posted("RETURN_TO_LOBBY") == 1; }));
        EXPECT_FALSE(helper->IsWebviewActive());
    }
}

TEST_F(WebviewHelperLaunchTest, ALateTokenAnswerLoadsNothing) {
    // The player leaves before the answer.
    admin->Route("POST", "/everi/getToken",
                 TestSupport::SimulatorAnswer::Json({{"status", "ok"}, {"token", "late"}}).DelayMs(300));
    Launch(Game("evr", "Everi", Url("game.html")));
    helper->ReturnToLobby();
    // Makes sure the request really reached the simulator; otherwise the check for no views would
    // also pass if nothing had been asked.
    ASSERT_TRUE(Until([&] { return Requests("/everi/getToken").size() == 1; }));
    Pumped(200);
    // The frames before this may take less than the 300 ms delay. Sleeping 400 ms puts the answer
    // surely behind, and the frames after it give the host the chance to act on it.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    Pumped(100);
    EXPECT_TRUE(views.Views().empty());

    // The player chose another game before the answer: only the newer one loads.
    Launch(Game("evr", "Everi", Url("game.html?first=1")));
    // This road needs no token and loads at once, while the first launch is still waiting for its
    // delayed answer.
    Launch(Game("spin1", "spin", Url("game.html?second=1")));
    ASSERT_TRUE(WaitForPage());
    // Waits past the 300 ms delay, so the older answer has arrived by the time the views are
    // counted.
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    Pumped(200);
    ASSERT_EQ(views.Views().size(), 1u);
    EXPECT_NE(Loaded().find("second=1"), std::string::npos);
}

TEST_F(WebviewHelperLaunchTest, ATokenAnswerAfterTheHostIsGoneDoesNothing) {
    admin->Route("POST", "/playngo/getToken",
                 TestSupport::SimulatorAnswer::Json({{"status", "ok"}, {"token", "late"}}).DelayMs(200));
    Launch(Game("png", "PlayNGo", Url("game.html")));
    helper->Object().Destroy();
    // The object is already destroyed, so the pointer is cleared to keep TearDown from destroying
    // it again.
    helper = nullptr;
    Frames(2);
    // The request outlives its host, so its answer does arrive and finds nobody to use it.
    ASSERT_TRUE(Until([&] { return Requests("/playngo/getToken").size() == 1; }));
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    Pumped(100);
    EXPECT_TRUE(views.Views().empty());
}

TEST_F(WebviewHelperLaunchTest, ASecondLaunchReplacesThePageInOrder) {
    Launch(Game("one", "spin", Url("game.html")));
    ASSERT_TRUE(WaitForPage());
    // Leaves out the first launch's events, so the list compared below belongs to the replacement
    // alone.
    posted.clear();
    Launch(Game("two", "Leap", Url("game.html")));
    // No frame runs between the launch and this check: the old page is closed and the new one
    // opened within the event call. Neither provider asks for a token, which would put the opening
    // off.
    EXPECT_EQ(posted, (std::vector<std::string>{"WEBVIEW_CLOSED", "WEBVIEW_BRINDEL_CLOSED", "GAME_LOAD", "WEBVIEW_OPENED"}));
    ASSERT_EQ(views.Views().size(), 1u) << "the old page is destroyed";
    ASSERT_TRUE(WaitForPage());
    // One load in the new view: the replacement does not load its address a second time.
    EXPECT_EQ(views.LastView()->Loads().size(), 1u);
    EXPECT_EQ(session.recorded, (std::vector<std::string>{"one", "two"}));
}

TEST_F(WebviewHelperLaunchTest, TheDeeplinksRoadOpensOnlyHttpsInTheSystemBrowser) {
    // The list of opened addresses is shared by the process, so entries left by other tests are
    // dropped first.
    Platform::Sdk::SystemBrowser::Clear();
    Launch(Game("dl", "deeplinks", "https://promo.example.test/go?x=1"));
    Pumped(5);
    EXPECT_EQ(Platform::Sdk::SystemBrowser::OpenedAddresses(), (std::vector<std::string>{"https://promo.example.test/go?x=1"}));
    EXPECT_TRUE(views.Views().empty());
    EXPECT_TRUE(session.recorded.empty()) << "no machine is recorded for a road without a page";
    EXPECT_EQ(Dialog(DialogName::ERROR_GENERIC), nullptr);

    // A plain http address, a script and an intent are refused alike, and each refusal shows the
    // error dialog.
    for (const char* unsafe : {"http://promo.example.test/", "javascript:alert(1)", "intent://x#Intent;end"}) {
        Launch(Game("dl", "deeplinks", unsafe));
        ASSERT_TRUE(Until([&] { return Dialog(DialogName::ERROR_GENERIC) != nullptr; })) << unsafe;
        // The dialog must be gone before the next address is tried, or the next wait would be met
        // by the old one.
        popups->CloseActiveDialogsByName(DialogName::ERROR_GENERIC, true);
        Pumped(5);
    }
    // Still the one https address from above, so none of the refused ones was opened.
    EXPECT_EQ(Platform::Sdk::SystemBrowser::OpenedAddresses().size(), 1u);
}

TEST_F(WebviewHelperLaunchTest, APageThatFailsCrashesOrNeverGetsReadyEndsInTheErrorDialog) {
    // A load that fails is tried in the real browser (a missing page).
    enum class Fault { PageGoneWhileLoading, PageGone, NeverReady };
    // The three faults come at different moments of a page's life but must end in the same way:
    // one dialog, no page, then the lobby.
    for (Fault fault : {Fault::PageGoneWhileLoading, Fault::PageGone, Fault::NeverReady}) {
        posted.clear();
        Launch(Game("g", "spin", Url("game.html")));
        ASSERT_TRUE(WaitForPage());
        auto* view = views.LastView();
        // No frame has run since the load was asked for, so the page goes while it is still
        // loading.
        if (fault == Fault::PageGoneWhileLoading) view->EndPage("crashed");
        if (fault == Fault::PageGone) {
            // Two rounds let the load finish first, which makes this a crash of a running page.
            Pumped(2);
            view->EndPage("crashed");
        }
        if (fault == Fault::NeverReady) {
            Pumped(2);
            // Moves the test's clock one second past the limit instead of waiting for it.
            clock.Advance(WebviewHelper::READY_LIMIT_SECONDS + 1);
        }
        ASSERT_TRUE(Until([&] { return Dialog(DialogName::ERROR_GENERIC) != nullptr; })) << static_cast<int>(fault);
        EXPECT_FALSE(helper->IsWebviewActive());
        // Exactly one, so the failure closes the page once, however it was noticed.
        EXPECT_EQ(Posted("WEBVIEW_BRINDEL_CLOSED"), 1);
        popups->CloseActiveDialogsByName(DialogName::ERROR_GENERIC, true);
        ASSERT_TRUE(Until([&] { return Posted("RETURN_TO_LOBBY") == 1; }));
    }
}

TEST_F(WebviewHelperLaunchTest, CatalogueFailuresShowTheirMessageAndAPastEventStartEndsAtOnce) {
    helper->OnEventGameListFail(nullptr, "The event list is not available.");
    ASSERT_TRUE(Until([&] { return Dialog(DialogName::ERROR_GENERIC) != nullptr; }));
    auto* dialog = dynamic_cast<ErrorGenericDialog*>(Dialog(DialogName::ERROR_GENERIC));
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->bodyText->GetText(), "The event list is not available.");
    // The failure brings its own body text but leaves the title at the dialog's default.
    EXPECT_EQ(dialog->titleText->GetText(), ErrorGenericDialogData::DEFAULT_TITLE_TEXT);

    WebviewHelper::EventGameList past;
    past.StartTime = "2020-01-01T00:00:00Z";
    auto routine = helper->StartRoutine(helper->HandleEventGameListStart(past));
    // A start time in the past leaves nothing to wait for, so two frames are enough for the
    // routine to end. The far one below is still running after the same two frames.
    Frames(2);
    EXPECT_FALSE(routine.IsRunning());
    WebviewHelper::EventGameList later;
    later.StartTime = "2200-01-01T00:00:00Z";
    auto waiting = helper->StartRoutine(helper->HandleEventGameListStart(later));
    Frames(2);
    EXPECT_TRUE(waiting.IsRunning());
    // The routine would wait for a date that does not come during the test, so it is stopped by
    // hand.
    waiting.Stop();
}

TEST_F(WebviewHelperLaunchTest, LaunchByNameWaitsForTheCatalogue) {
    // The catalogue exists but has no games yet, which is the state in which a launch by name has
    // to be put off.
    auto* catalogue = Platform::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
    Frames(1);
    // False means not launched yet; that the game is kept for later shows in the queue.
    EXPECT_FALSE(helper->LaunchGameFromName("late"));
    EXPECT_EQ(helper->gameQueue.size(), 1u);
    // Filling the catalogue is what releases the queue: "late" is now found and launched without
    // another call.
    catalogue->SetGames({Game("late", "spin", Url("game.html"))});
    ASSERT_TRUE(WaitForPage());
    EXPECT_TRUE(helper->gameQueue.empty());
    helper->ReturnToLobby();

    // With the catalogue filled, an unknown name is also answered with false, but it ends in the
    // error dialog instead of waiting in the queue. The return value alone does not tell the two
    // apart.
    EXPECT_FALSE(helper->LaunchGameFromName("nowhere"));
    ASSERT_TRUE(Until([&] { return Dialog(DialogName::ERROR_GENERIC) != nullptr; }));
    // The test made this object itself, so the fixture's teardown has no pointer to it.
    catalogue->Object().Destroy();
}

} // namespace
} // namespace GamesTests
