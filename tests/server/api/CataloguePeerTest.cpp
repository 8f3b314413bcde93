/*
 * Drives catalogue calls of the service against the simulator and checks the decoded replies and,
 * in several tests, the address that was requested. Each test makes a CallOutcome for a call,
 * passes its two callbacks to the service and then waits before it reads the result. Await hands
 * back the decoded reply; the refusal test waits with RunUntil instead, because there no reply is
 * wanted. Later steps often use values taken from an earlier reply, so the order of calls inside a
 * test matters.
 */
#include <set>

#include "SimulatorFixture.h"

using namespace Ostrel::GameHub;
using TestSupport::CallOutcome;

namespace {

using S = GameService;

class CataloguePeerTest : public TestSupport::SimulatorFixture {};

TEST_F(CataloguePeerTest, NavigationHoldsEveryKindOfListAndEveryEntryNamesAKnownGame) {
    CallOutcome<S::NavigationAPI::NavigationResponse> outcome;
    service.Navigation->GetNavigation("hash-1", outcome.Success(), outcome.Fail());
    const auto& nav = Await(outcome);
    // Stops the test here when a part is absent, because the lines below dereference these
    // optionals without asking again.
    ASSERT_TRUE(nav.games && nav.gameLists && nav.events && nav.navigation && nav.favoriteGames);
    EXPECT_GE(nav.games->size(), 300u);

    // The game ids are gathered first, so that each entry of a list can be looked up among them
    // afterwards.
    std::set<std::string> ids;
    for (const auto& g : *nav.games) {
        ASSERT_TRUE(g.Id && g.BetLevels && g.BetCategories) << g.Name.value_or("?");
        EXPECT_FALSE(g.BetLevels->empty());
        ids.insert(*g.Id);
    }
    std::set<std::string> types;
    for (const auto& list : *nav.gameLists) {
        types.insert(list.Type.value_or(""));
        EXPECT_FALSE(list.Machines.empty()) << list.Type.value_or("?");
        for (const auto& m : list.Machines) EXPECT_TRUE(m.GameId && ids.count(*m.GameId)) << m.GameId.value_or("");
    }
    // Comparing whole sets fails on a missing type as well as on an unexpected one. A list sent
    // without a type would add an empty string and fail too, while two lists of one type count
    // once.
    EXPECT_EQ(types, (std::set<std::string>{"table", "slots", "featured", "kestro", "instantwin", "sports",
                                            "limitedtime", "new", "popular", "hot"}));
    ASSERT_FALSE(nav.events->empty());
    EXPECT_TRUE(nav.events->front().Id) << "an event list carries the game list's members too";
    EXPECT_FALSE(nav.events->front().Machines.empty());
    ASSERT_TRUE(nav.events->front().Columns);
    EXPECT_FALSE(nav.events->front().Columns->empty());
    ASSERT_TRUE(nav.navigation->buttons);
    EXPECT_GE(nav.navigation->buttons->size(), 2u);
    for (const auto& group : *nav.navigation->buttons) EXPECT_FALSE(group.empty());
    EXPECT_EQ(nav.maxSpotlightGames, 6);
    EXPECT_EQ(LastUrl(), "/navigation/?hash=hash-1");
}

TEST_F(CataloguePeerTest, StoredFavouritesComeBackInTheNextNavigation) {
    CallOutcome<S::NavigationAPI::NavigationResponse> first;
    service.Navigation->GetNavigation("fav-hash", first.Success(), first.Fail());
    const auto& games = *Await(first).games;
    // Position 40 is taken before position 7 so that the chosen ids are not in catalogue order. A
    // reply that returned them in catalogue order would then fail the comparison below.
    std::vector<std::string> chosen{*games[40].Id, *games[7].Id};

    CallOutcome<S::NavigationAPI::FavoriteGamesResponse> update;
    service.Navigation->UpdateFavorites({"fav-hash", chosen}, update.Success(), update.Fail());
    EXPECT_EQ(Await(update).msg, "ok");

    CallOutcome<S::NavigationAPI::NavigationResponse> second;
    // Uses the same hash as the update, since that is what ties the stored favourites to this
    // request.
    service.Navigation->GetNavigation("fav-hash", second.Success(), second.Fail());
    const auto& favorites = Await(second).favoriteGames;
    ASSERT_TRUE(favorites && favorites->games);
    EXPECT_EQ(*favorites->games, chosen);
    EXPECT_EQ(favorites->maxFavGames, 24);
}

TEST_F(CataloguePeerTest, GamesListFiltersByProviderAndOneGameIsFoundById) {
    CallOutcome<std::vector<S::GamesAPI::GameInfo>> list;
    // An absent name and an empty title are both left out of the address, so provider is the only
    // pair expected in it.
    service.Games->GamesList({std::nullopt, "", "Everi"}, list.Success(), list.Fail());
    const auto& everi = Await(list);
    EXPECT_EQ(LastUrl(), "/games/gameslist?provider=Everi");
    ASSERT_FALSE(everi.empty());
    for (const auto& g : everi) EXPECT_EQ(g.Provider, "Everi");
    ASSERT_TRUE(everi[0].Id && everi[0].MerchandisingId) << "the fixed names ID and mercandisingId are read";

    CallOutcome<S::GamesAPI::GameInfo> one;
    service.Games->Game(*everi[0].Id, one.Success(), one.Fail());
    EXPECT_EQ(Await(one).Name, everi[0].Name);
}

TEST_F(CataloguePeerTest, EventGameListIdTravelsAsOneSegment) {
    // Holds a slash, a question mark and a hash sign, each of which would end the path segment if
    // sent raw. Escaped, they become %2F, %3F and %23, and the request stays on the event route.
    const std::string hostile = "../navigation/?x=1#y";
    CallOutcome<S::EventGameListAPI::EventGameListResponse> outcome;
    service.EventGameList->EventGameList(hostile, outcome.Success(), outcome.Fail());
    const auto& reply = Await(outcome);
    EXPECT_EQ(LastUrl(), "/eventGameList/..%2Fnavigation%2F%3Fx%3D1%23y");
    ASSERT_FALSE(reply.GameLists.empty()) << "the event route answered, not another one";
    EXPECT_FALSE(reply.Games.empty());
}

TEST_F(CataloguePeerTest, SmallCatalogueRepliesDecode) {
    CallOutcome<S::IconDataAPI::IconDataResponse> icons;
    CallOutcome<S::LevelInfoAPI::LevelInfoResponse> level;
    CallOutcome<S::ThemesAPI::ThemesResponse> theme;
    CallOutcome<std::vector<S::NewsAPI::NewsResponse>> news;
    CallOutcome<std::vector<S::NavigationAPI::BannerDetails>> banners;
    CallOutcome<std::vector<S::GameLayoutsAPI::GameLayoutResponse>> layouts;
    CallOutcome<S::GamesInfoAPI::GamesInfoResponse> info;
    // All the calls are started before the first wait, so the replies may arrive in any order;
    // each call has an outcome of its own to keep them apart.
    service.IconData->GetIconData(icons.Success(), icons.Fail());
    service.LevelInfo->GetLevelInfo(12, level.Success(), level.Fail());
    service.themes->GetThemes(theme.Success(), theme.Fail());
    service.News->TickerNews(news.Success(), news.Fail());
    service.Navigation->GetCustomBanner(banners.Success(), banners.Fail());
    service.GameLayouts->GameLayout(layouts.Success(), layouts.Fail());
    service.GamesInfo->GamesInfo("h", info.Success(), info.Fail());

    const auto& manifest = Await(icons);
    ASSERT_TRUE(manifest.iconVersionDetails);
    std::set<std::string> versions;
    for (const auto& v : *manifest.iconVersionDetails) versions.insert(v.version.value_or(""));
    EXPECT_TRUE(versions.count("1.1.1.1") && versions.count("0"));
    // The rank is asked for as the number 12 but is held as text in the reply record.
    EXPECT_EQ(Await(level).Rank, "12");
    EXPECT_TRUE(Await(theme).active);
    EXPECT_GE(Await(news).size(), 3u);
    EXPECT_EQ(Await(banners).size(), 2u);
    EXPECT_FALSE(Await(layouts).empty());
    EXPECT_TRUE(Await(info).Games && !Await(info).Games->empty());
}

TEST_F(CataloguePeerTest, ServerRefusalsReachTheFailureCallback) {
    CallOutcome<S::LevelInfoAPI::LevelInfoResponse> level;
    service.LevelInfo->GetLevelInfo(0, level.Success(), level.Fail());
    CallOutcome<S::NavigationAPI::NavigationResponse> nav;
    service.Navigation->GetNavigation("", nav.Success(), nav.Fail());
    // Calls counts failures as well as successes, so one wait covers both refusals whichever comes
    // first.
    ASSERT_TRUE(RunUntil([&] { return level.Calls() > 0 && nav.Calls() > 0; }));
    EXPECT_EQ(level.failure, "no such level");
    EXPECT_EQ(nav.failure, "missing hash");
}

} // namespace
