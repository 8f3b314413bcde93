// The catalogue filled from the simulator's real answers through the libcurl client.
#include <nlohmann/json.hpp>

#include "CatalogueFixture.h"
#include "app/App.h"
#include "events/server/SocketMsgGameListChangeEvent.h"
#include "platform/log/Log.h"
#include "server/api/SimulatorFixture.h"
#include "support/AnalyticsTap.h"
#include "support/AppSettingsEnv.h"
#include "ui/dialogs/ErrorGenericDialog.h"
#include "ui/dialogs/PopupSceneSetup.h"
#include "ui/dialogs/SystemDialogData.h"
#include "ui/dialogs/SystemDialogTemplates.h"

using namespace CatalogueTests;
using namespace Morrowgate::KestroCasino;
using Ostrel::GameHub::GameService;
using TestSupport::CallOutcome;
using TestSupport::SimulatorAnswer;
using NavigationResponse = GameService::NavigationAPI::NavigationResponse;

namespace {

// The game-hub calls the publisher heard of: "call|1" or "call|0|failure text".
std::vector<std::string> BackendCalls(const TestSupport::AnalyticsTap& tap) {
    // Lines of other kinds are skipped, and the size check must come first because fields 1 to 3
    // are read without further tests. A third field of "True" gives "navigation|1"; any other
    // value gives "navigation|0|" followed by the fourth field.
    std::vector<std::string> calls;
    for (const std::string& line : tap.Publisher()) {
        const std::vector<std::string> fields = TestSupport::AnalyticsTap::Fields(line);
        if (fields.size() < 4 || fields[0] != "fin_api_call") continue;
        calls.push_back(fields[1] + (fields[2] == "True" ? "|1" : "|0|" + fields[3]));
    }
    return calls;
}

// Cases set a route on admin, start a request and pump frames until its effect can be seen.
// Refresh() only starts a request, so a check made straight after it would still see the old
// catalogue; that is why RunUntil stands between the two.
class CataloguePeerTest : public TestSupport::SimulatorFixture {
protected:
    void SetUp() override {
        // Several cases provoke errors on purpose, so the default log output is switched off here
        // and back on in TearDown. The logs member still captures the lines that tests search.
        Platform::Log::SetDefaultSinkEnabled(false);
        SimulatorFixture::SetUp();
        previousSettings_ = Platform::LocalSettings::SetCurrent(std::make_unique<Platform::MemoryLocalSettings>());
        App::Initialize();
        // If this fails, SetUp returns at once and googletest skips the test body but still runs
        // TearDown. The settings have been swapped by then, so TearDown has the right ones to give
        // back.
        ASSERT_NE(App::Instance(), nullptr);
        // The refresh sends this hash in its URL, where the navigation change case reads it back.
        App::Instance()->SetAuthHash(kHash);
        SystemDialogTemplates::Register(engine);
        popups = PopupSceneSetup::Build({.withLoadingScreen = false});
        for (auto key : {"GDM_GAMES_SET", "GAME_LIST_UPDATED", "FAVORITE_GAME_TOGGLED", "SPOTLIGHT_GAMES_UPDATED"})
            events.Listen(key);
        // Planted so that the scene start has something to delete; that case looks only at whether
        // the key is gone, not at the number.
        Platform::LocalSettings::Current()->SetInt(GameDataManager::ASSET_BUNDLE_DOWNLOAD_VERSION_KEY, 17);
        catalogue = Platform::GameObject::Create("GameDataManager")->AddComponent<GameDataManager>();
    }

    void TearDown() override {
        Platform::LocalSettings::SetCurrent(std::move(previousSettings_));
        SimulatorFixture::TearDown();
        Platform::Log::SetDefaultSinkEnabled(true);
    }

    // Takes a navigation reply the way the navigator does.
    void Fill(const NavigationResponse& nav) {
        // Lists go in before the spotlight, because spotlight entries are taken from them and a
        // game in no list cannot be shown. The order of the calls also fixes the order of the
        // logged events. Lists, games or unlocks absent from the reply become empty ones and so
        // clear what was there, while favourites and spotlight are passed on as optionals.
        catalogue->SetGameLists(nav.gameLists.value_or(std::vector<GamesLists>{}));
        catalogue->SetGames(nav.games.value_or(std::vector<Games>{}));
        catalogue->SetFavorites(nav.favoriteGames);
        catalogue->SetMaxSpotlightGames(nav.maxSpotlightGames, nav.spotlightGames);
        catalogue->SetSpotlightMachines(nav.spotlightGames);
        catalogue->SetUnlockedGames(nav.unlockedGames.value_or(std::vector<GameUnlockInfo>{}));
    }

    // Only fetches the reply; the catalogue is untouched until Fill is called with it. The
    // callbacks report into the local outcome, so the wait has to end before this returns.
    NavigationResponse Navigation() {
        CallOutcome<NavigationResponse> outcome;
        service.Navigation->GetNavigation(kHash, outcome.Success(), outcome.Fail());
        return Await(outcome);
    }

    // Starts the catalogue (its first frame) and waits for the custom-banner answer, so no reply
    // is still on its way when the test ends.
    void StartScene() {
        Frames(1);
        // Either the banners or the failure line in the log ends the wait, so this serves the
        // failure case too. A failed ASSERT leaves only this helper, and the calling test goes on.
        ASSERT_TRUE(RunUntil([&] { return !catalogue->CustomBanners().empty() || logs.Contains("custom banners not loaded"); }));
    }

    // Plays the server's message that the game list changed. Cases call StartScene first, so that
    // the catalogue has had its first frame and is listening.
    void Refresh() {
        EventDispatcher::TriggerEvent(SocketMsgGameListChangeEvent());
    }

    ErrorGenericDialog* ErrorDialog() const {
        auto* dialog = popups->GetActiveDialog(DialogName::ERROR_GENERIC);
        // A cast of null gives null, so this answers null both when no such dialog is open and
        // when it has another type, which lets RunUntil poll it.
        return dynamic_cast<ErrorGenericDialog*>(dialog);
    }

    using EventDispatcher = Ostrel::Events::EventDispatcher;

    static constexpr const char* kHash = "peer-hash";

    TestSupport::AppSettingsEnv appSettings;
    Platform::Log::Capture logs;
    TestSupport::AnalyticsTap analytics;
    PopupManager* popups = nullptr;
    EventLog events;
    GameDataManager* catalogue = nullptr;

private:
    std::unique_ptr<Platform::LocalSettings> previousSettings_;
};

TEST_F(CataloguePeerTest, TheSimulatorsNavigationFillsListsFavouritesSpotlightAndUnlocks) {
    auto nav = Navigation();
    // The checks below dereference these four optionals, so the test has to stop here if one is
    // absent.
    ASSERT_TRUE(nav.games && nav.gameLists && nav.spotlightGames && nav.unlockedGames);
    Fill(nav);

    // GAME_LIST_UPDATED is missing on purpose: it belongs to the refresh, not to the setters that
    // Fill calls.
    EXPECT_EQ(events.seen, (std::vector<std::string>{"GDM_GAMES_SET", "FAVORITE_GAME_TOGGLED", "SPOTLIGHT_GAMES_UPDATED false"}))
        << "the simulator's spotlight dates lie before the clock's now";
    std::vector<std::string> firstThree{*(*nav.games)[0].Id, *(*nav.games)[1].Id, *(*nav.games)[2].Id};
    EXPECT_EQ(catalogue->GetFavoritesGameIds(), firstThree);
    EXPECT_EQ(catalogue->MaxFavoriteGamesAllowed(), 24);
    EXPECT_FALSE(catalogue->FavoritesMaxReached());
    EXPECT_EQ(catalogue->MaxSpotlightMachines(), 6);
    EXPECT_EQ(catalogue->GetSpotlightMachines().size(), 6u);
    EXPECT_EQ(catalogue->UnlockedGamesData().size(), nav.unlockedGames->size());

    for (const auto& list : *nav.gameLists) {
        EXPECT_EQ(CommonValues::ToString(catalogue->GetLobbyType(*list.Id)), *list.Type);
        // This holds only while the reply has one list of each type, since the lookup gives the
        // first list of a kind; a second list of the same type would fail here. Each list must
        // also have at least one entry for front() below.
        EXPECT_EQ(catalogue->GetGameListIDByType(*CommonValues::ParseLobbyType(*list.Type)), list.Id);
        EXPECT_EQ(catalogue->GetFirstGameInList(*list.Id)->Id, list.Machines.front().GameId);
    }
    for (const auto& game : *nav.games) ASSERT_NE(catalogue->GetMachineById(*game.Id), nullptr) << *game.Id;
    for (const auto& game : catalogue->GetGamesByUnlockLevel(0)) EXPECT_EQ(game.UnlockLevel, 0);
    // Without this check the loop above would pass on an empty answer.
    EXPECT_FALSE(catalogue->GetGamesByUnlockLevel(0).empty());
}

TEST_F(CataloguePeerTest, SpotlightGamesUnlockedSinceTheLastVisitAreMarkedNew) {
    // The text is month first, so it means 3 June 2024. It must be stored before Fill, because the
    // marks are worked out when the spotlight is set.
    Platform::LocalSettings::Current()->SetString(GameDataManager::SPOTLIGHT_TIME_KEY, "06/03/2024 00:00:00");
    auto nav = Navigation();
    Fill(nav);
    std::vector<std::string> marked;
    for (const auto& entry : catalogue->GetSpotlightMachines())
        if (entry->Label == "new") marked.push_back(*entry->GameId);
    std::vector<std::string> expected;
    // Positions 12 to 15 are the four games with dates from 3 to 6 June; the remaining spotlight
    // entries must carry no mark.
    for (size_t i = 12; i < 16; ++i) expected.push_back(*(*nav.games)[i].Id);
    EXPECT_EQ(marked, expected) << "unlocked on 3 to 6 June, after midnight of the 3rd";
    EXPECT_EQ(events.seen.back(), "SPOTLIGHT_GAMES_UPDATED true");
}

TEST_F(CataloguePeerTest, TheSceneStartLoadsCustomBannersAndForgetsTheStoredDownloadVersion) {
    StartScene();
    // StartScene also returns when the banners fail to load, so the two expected ones are asked
    // for explicitly.
    ASSERT_TRUE(RunUntil([&] { return catalogue->CustomBanners().size() == 2; }));
    EXPECT_EQ(catalogue->GetCustomBannerBundleNameByID(*catalogue->CustomBanners()[1]._id)->bundleName, "VIP_Banner");
    // No navigation call is made in this case, so the banner request is the first one the server
    // sees.
    EXPECT_EQ(admin->Requests().front().url, "/navigation/custombanners");
    EXPECT_FALSE(Platform::LocalSettings::Current()->HasKey(GameDataManager::ASSET_BUNDLE_DOWNLOAD_VERSION_KEY));
    EXPECT_EQ(GameDataManager::Instance(), catalogue);
}

TEST_F(CataloguePeerTest, ACustomBannerFailureIsSilent) {
    // The route has to stand before StartScene, whose first frame sends the request.
    admin->Route("GET", "/navigation/custombanners", SimulatorAnswer::Json({{"msg", "banners down"}}, 503));
    StartScene();
    // A few more frames give a dialog the chance to appear; without them its absence would prove
    // little.
    Frames(5);
    EXPECT_TRUE(catalogue->CustomBanners().empty());
    EXPECT_EQ(popups->GetActiveDialogCount(), 0);
    EXPECT_TRUE(BackendCalls(analytics).empty());
}

TEST_F(CataloguePeerTest, ANavigationChangeReplacesListsAndGamesButKeepsFavouritesAndSpotlight) {
    StartScene();
    Fill(Navigation());
    // Both are copies taken before the refresh, so they can be compared with what the catalogue
    // holds afterwards.
    const auto favorites = catalogue->GetFavoritesGameIds();
    const auto spotlight = Ids(catalogue->SpotlightMachines());
    // The favourites here are empty with a maximum of 1, against three games and 24 in the
    // catalogue, so applying them by mistake would show. The empty list is spelled json::array()
    // because bare braces would give null.
    nlohmann::json smaller = {
        {"gameLists", {{{"_id", "only"}, {"type", "hot"}, {"machines", {{{"gameId", "g-new"}}}}}}},
        {"games", {{{"id", "g-new"}, {"name", "newgame"}, {"unlockLevel", 2}}}},
        {"favoriteGames", {{"maxFavGames", 1}, {"games", nlohmann::json::array()}}},
    };
    admin->Route("GET", "/navigation/", SimulatorAnswer::Json(smaller));
    events.seen.clear();

    Refresh();
    // Waits for the later of the two events; stopping at GDM_GAMES_SET could end the wait before
    // the refresh is complete.
    ASSERT_TRUE(RunUntil([&] { return !events.seen.empty() && events.seen.back() == "GAME_LIST_UPDATED"; }));
    EXPECT_EQ(events.seen, (std::vector<std::string>{"GDM_GAMES_SET", "GAME_LIST_UPDATED"}));
    EXPECT_EQ(LastUrl(), "/navigation/?hash=peer-hash");
    ASSERT_EQ(catalogue->GameLists().size(), 1u);
    EXPECT_EQ(catalogue->GetLobbyType("only"), CommonValues::LobbyType::hot);
    EXPECT_EQ(catalogue->GetGameInfoById("g-new")->UnlockLevel, 2);
    EXPECT_EQ(catalogue->GetFavoritesGameIds(), favorites) << "the refresh leaves favourites alone";
    EXPECT_EQ(catalogue->MaxFavoriteGamesAllowed(), 24);
    EXPECT_EQ(Ids(catalogue->SpotlightMachines()), spotlight);
    EXPECT_TRUE(BackendCalls(analytics).empty());
}

TEST_F(CataloguePeerTest, ARefusedNavigationChangeReportsAndShowsTheServersMessage) {
    StartScene();
    Fill(Navigation());
    admin->Route("GET", "/navigation/", SimulatorAnswer::Json({{"msg", "navigation is being rebuilt"}}, 500));
    events.seen.clear();

    Refresh();
    ASSERT_TRUE(RunUntil([&] { return ErrorDialog() != nullptr; }));
    // The server's own text has to reach both places, the publisher's record and the dialog.
    EXPECT_EQ(BackendCalls(analytics), std::vector<std::string>{"navigation|0|navigation is being rebuilt"});
    EXPECT_EQ(ErrorDialog()->GetErrorMessage(), "navigation is being rebuilt");
    EXPECT_TRUE(events.seen.empty());
    // The ten lists of the earlier navigation reply are still there, so a failed refresh clears
    // nothing.
    EXPECT_EQ(catalogue->GameLists().size(), 10u);
}

// With defaultBody set, the dialog must show the default text. Otherwise any text will do as long
// as it is not empty, which keeps the cases free of the exact wording of parser and transport
// errors.
struct HostileCase {
    const char* name;
    SimulatorAnswer answer;
    bool defaultBody;
};

TEST_F(CataloguePeerTest, BrokenNavigationAnswersTakeTheFailureRoadAndLeaveTheCatalogue) {
    StartScene();
    Fill(Navigation());
    // These 5000 brackets are opened and never closed, so parsing has to end in an error however
    // deep it goes.
    std::string deep(5000, '[');
    // The null body is valid JSON that holds nothing to read. The three faults at the end carry
    // bodies that would parse on their own, so there the failure comes from the transfer and not
    // from the content.
    const HostileCase cases[] = {
        {"a null body", SimulatorAnswer::Text("null").Header("Content-Type", "application/json"), true},
        {"not JSON", SimulatorAnswer::Text("<html>maintenance</html>"), false},
        {"deep nesting", SimulatorAnswer::Text("{\"gameLists\":" + deep), false},
        {"lists of the wrong shape", SimulatorAnswer::Json({{"gameLists", "many"}}), false},
        {"a cut-off body", SimulatorAnswer::Json({{"games", nlohmann::json::array()}}).Fault("truncate"), false},
        {"a dropped connection", SimulatorAnswer::Json(nlohmann::json::object()).Fault("drop"), false},
        {"not HTTP", SimulatorAnswer::Json(nlohmann::json::object()).Fault("garbage"), false},
    };
    for (const auto& c : cases) {
        // Server, analytics and event log start afresh each round, so the single call counted
        // below belongs to this case. The catalogue is carried through all rounds, and damage done
        // by one answer would also show in the next.
        admin->Reset();
        admin->Route("GET", "/navigation/", c.answer);
        analytics.Clear();
        events.seen.clear();
        Refresh();
        ASSERT_TRUE(RunUntil([&] { return ErrorDialog() != nullptr; })) << c.name;
        const auto calls = BackendCalls(analytics);
        ASSERT_EQ(calls.size(), 1u) << c.name;
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test.
        EXPECT_EQ(calls[0].rfind("navigation|0|", 0), 0u) << c.name;
        const auto& body = ErrorDialog()->GetErrorMessage();
        if (c.defaultBody) EXPECT_EQ(body, ErrorGenericDialogData::DEFAULT_BODY_TEXT) << c.name;
        else EXPECT_FALSE(body.empty()) << c.name;
        EXPECT_TRUE(events.seen.empty()) << c.name;
        EXPECT_EQ(catalogue->GameLists().size(), 10u) << c.name;
        EXPECT_EQ(catalogue->GetFavoritesGameIds().size(), 3u) << c.name;
        popups->CloseAllActiveDialogs(true);
        // The old dialog must be gone before the next round, or that round's wait for an error
        // dialog would end at once on this one.
        ASSERT_TRUE(RunUntil([&] { return ErrorDialog() == nullptr; })) << c.name;
    }
}

TEST_F(CataloguePeerTest, ACatalogueDestroyedWhileTheRefreshIsUnderwayIgnoresTheAnswer) {
    StartScene();
    // The delay of 200 ms leaves time to destroy the catalogue while the answer is still on its
    // way.
    admin->Route("GET", "/navigation/", SimulatorAnswer::Json({{"games", nlohmann::json::array()}}).DelayMs(200));
    Refresh();
    catalogue->Object().Destroy();
    Frames(1);
    EXPECT_EQ(GameDataManager::Instance(), nullptr);
    // The log line proves that the answer did arrive; without it, an empty event log could simply
    // mean that nothing had come yet.
    EXPECT_TRUE(RunUntil([&] { return logs.Contains("the navigation answer came after the catalogue went"); }));
    EXPECT_TRUE(events.seen.empty());
}

} // namespace
