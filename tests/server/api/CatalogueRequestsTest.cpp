/*
 * Checks the request that each listed service call sends: its verb, its address and its JSON body.
 * A row of the tables is a RequestShape holding a name, a lambda that makes the call, and the
 * expected values; a parameterised test runs CheckShape once for each row. Callbacks are passed as
 * nullptr because only the outgoing request matters. GET rows expect no body, and POST rows give
 * the exact JSON. One table covers the catalogue calls and the other the calls for tokens,
 * balances and spins.
 */
#include "RequestShapeFixture.h"

using namespace Ostrel::GameHub;
using Platform::Net::HttpVerb;
using TestSupport::RequestShape;

namespace {

using S = GameService;

// Adds nothing to the base, but gives this table a suite name of its own, so that its rows do not
// run under the other suite.
class CatalogueRequestsTest : public TestSupport::RequestShapeTest {};

TEST_P(CatalogueRequestsTest, SendsTheFamilyTablesRequest) { CheckShape(); }

// Takes optionals so that a row can tell an absent filter from an empty one. Both are left out of
// the address: an empty name, no title and "IWG" give only "?provider=IWG".
S::GamesAPI::GamesListRequest ListRequest(std::optional<std::string> name, std::optional<std::string> title,
                                          std::optional<std::string> provider) {
    // Fills the request by position. All three members take the same type, so swapping two of them
    // would still compile and send a value under the wrong name.
    return {std::move(name), std::move(title), std::move(provider)};
}

// In queries a space becomes a plus and an ampersand %26, so "h 1&x" is sent as "h+1%26x". An
// empty hash still sends "hash=", but a games list without filters has no question mark at all. An
// empty favourites list is written as [], while an absent one leaves the member out. An event id
// is one path segment: its slash is escaped, and an id of just two dots is sent as %2E%2E. Row
// names become test names, so they must be unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Calls, CatalogueRequestsTest, ::testing::Values(
    RequestShape{"GetNavigation", [](S& s) { s.Navigation->GetNavigation("h 1&x", nullptr, nullptr); },
                 HttpVerb::Get, "/navigation/?hash=h+1%26x", std::nullopt},
    RequestShape{"GetNavigationEmptyHashStillSendsThePair", [](S& s) { s.Navigation->GetNavigation("", nullptr, nullptr); },
                 HttpVerb::Get, "/navigation/?hash=", std::nullopt},
    RequestShape{"GetCustomBanner", [](S& s) { s.Navigation->GetCustomBanner(nullptr, nullptr); },
                 HttpVerb::Get, "/navigation/custombanners", std::nullopt},
    RequestShape{"GetSpotlight", [](S& s) { s.Navigation->GetSpotlight("h", nullptr, nullptr); },
                 HttpVerb::Get, "/spotlightgames/?hash=h", std::nullopt},
    RequestShape{"UpdateFavoritesEmptyList",
                 [](S& s) { s.Navigation->UpdateFavorites({"h", std::vector<std::string>{}}, nullptr, nullptr); },
                 HttpVerb::Post, "/favgames", R"({"hash":"h","games":[]})"},
    RequestShape{"UpdateFavoritesAbsentList",
                 [](S& s) { s.Navigation->UpdateFavorites({"h", std::nullopt}, nullptr, nullptr); },
                 HttpVerb::Post, "/favgames", R"({"hash":"h"})"},
    RequestShape{"UpdateFavoritesOldestFirst",
                 [](S& s) { s.Navigation->UpdateFavorites({"h", std::vector<std::string>{"a", "b"}}, nullptr, nullptr); },
                 HttpVerb::Post, "/favgames", R"({"hash":"h","games":["a","b"]})"},
    RequestShape{"GetIconData", [](S& s) { s.IconData->GetIconData(nullptr, nullptr); },
                 HttpVerb::Get, "/getIconData", std::nullopt},
    RequestShape{"GetThemes", [](S& s) { s.themes->GetThemes(nullptr, nullptr); },
                 HttpVerb::Get, "/themes/get", std::nullopt},
    RequestShape{"TickerNews", [](S& s) { s.News->TickerNews(nullptr, nullptr); },
                 HttpVerb::Get, "/news/get", std::nullopt},
    RequestShape{"GetLevelInfo", [](S& s) { s.LevelInfo->GetLevelInfo(12, nullptr, nullptr); },
                 HttpVerb::Get, "/getLevelInfo?rank=12", std::nullopt},
    RequestShape{"GetLevelInfoNegative", [](S& s) { s.LevelInfo->GetLevelInfo(-3, nullptr, nullptr); },
                 HttpVerb::Get, "/getLevelInfo?rank=-3", std::nullopt},
    RequestShape{"GameLayout", [](S& s) { s.GameLayouts->GameLayout(nullptr, nullptr); },
                 HttpVerb::Get, "/gameLayout", std::nullopt},
    RequestShape{"GamesListAllThree",
                 [](S& s) { s.Games->GamesList(ListRequest("n", "Gold Rush", "QDV"), nullptr, nullptr); },
                 HttpVerb::Get, "/games/gameslist?name=n&title=Gold+Rush&provider=QDV", std::nullopt},
    RequestShape{"GamesListOnlyProvider",
                 [](S& s) { s.Games->GamesList(ListRequest("", std::nullopt, "IWG"), nullptr, nullptr); },
                 HttpVerb::Get, "/games/gameslist?provider=IWG", std::nullopt},
    RequestShape{"GamesListNothingSet",
                 [](S& s) { s.Games->GamesList(ListRequest("", "", std::nullopt), nullptr, nullptr); },
                 HttpVerb::Get, "/games/gameslist", std::nullopt},
    RequestShape{"Game", [](S& s) { s.Games->Game("a/b?c", nullptr, nullptr); },
                 HttpVerb::Get, "/games/game?id=a%2Fb%3Fc", std::nullopt},
    RequestShape{"GamesInfo", [](S& s) { s.GamesInfo->GamesInfo("h", nullptr, nullptr); },
                 HttpVerb::Get, "/gameInfo/?hash=h", std::nullopt},
    RequestShape{"EventGameListOrdinaryId", [](S& s) { s.EventGameList->EventGameList("5f1c-0a9e_X.y", nullptr, nullptr); },
                 HttpVerb::Get, "/eventGameList/5f1c-0a9e_X.y", std::nullopt},
    RequestShape{"EventGameListHostileId",
                 [](S& s) { s.EventGameList->EventGameList("../admin?x=1#f", nullptr, nullptr); },
                 HttpVerb::Get, "/eventGameList/..%2Fadmin%3Fx%3D1%23f", std::nullopt},
    RequestShape{"EventGameListDotDot", [](S& s) { s.EventGameList->EventGameList("..", nullptr, nullptr); },
                 HttpVerb::Get, "/eventGameList/%2E%2E", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A second suite, so that the prefix "Calls" can be used for both tables without their test names
// clashing.
class ProviderRequestsTest : public TestSupport::RequestShapeTest {};

TEST_P(ProviderRequestsTest, SendsTheFamilyTablesRequest) { CheckShape(); }

// Builds the request shared by the three balance update rows, which therefore differ only in their
// actions. The offline flag is not set here, yet the rows expect it in the body as false.
S::ThornaxAPI::UpdateBalanceRequest Update(std::optional<std::vector<S::ThornaxAPI::UpdateBalanceRequest::UpdateAction>> actions) {
    S::ThornaxAPI::UpdateBalanceRequest r;
    r.ApiKey = "key-from-settings";
    r.Token = "t";
    r.RequestId = "r1";
    r.UserId = "u";
    r.GameId = "g";
    // Text in this request, so it is written in quotes as "77"; the cancel request takes a number
    // there and writes 12 without quotes.
    r.GameInstanceId = "77";
    // Travels under the shorter name "finished".
    r.IsFinished = true;
    // No value leaves "actions" out of the body, and an empty vector writes "actions":[].
    r.actions = std::move(actions);
    return r;
}

// The key is spelled "apikey" in the balance calls but "apiKey" in cancel, and is left out when
// unset. Most requests are filled by position, and the order differs between them: in GetBalance
// the request id comes last, in Cancel it comes third, right after the token. In the spin row 3 is
// the number of this spin and 10 the number of spins, so swapping them would compile and send the
// wrong pair. The debit amount of -500 is sent with its sign unchanged.
INSTANTIATE_TEST_SUITE_P(Calls, ProviderRequestsTest, ::testing::Values(
    RequestShape{"ThornaxGetToken", [](S& s) { s.Thornax->GetToken({"h", "g1"}, nullptr, nullptr); },
                 HttpVerb::Post, "/thornax/getToken", R"({"hash":"h","gameId":"g1"})"},
    RequestShape{"ThornaxGetBalance",
                 [](S& s) { s.Thornax->GetBalance({"k", "t", "u", "g", "r"}, nullptr, nullptr); },
                 HttpVerb::Post, "/thornax/getBalance",
                 R"({"apikey":"k","token":"t","userId":"u","gameId":"g","requestId":"r"})"},
    RequestShape{"ThornaxGetBalanceWithoutKeyLeavesItOut",
                 [](S& s) { s.Thornax->GetBalance({std::nullopt, "t", std::nullopt, std::nullopt, std::nullopt}, nullptr, nullptr); },
                 HttpVerb::Post, "/thornax/getBalance", R"({"token":"t"})"},
    RequestShape{"ThornaxUpdateBalanceNoActions", [](S& s) { s.Thornax->UpdateBalance(Update(std::nullopt), nullptr, nullptr); },
                 HttpVerb::Post, "/thornax/updateBalance",
                 R"({"apikey":"key-from-settings","token":"t","requestId":"r1","userId":"u","gameId":"g",)"
                 R"("gameInstanceId":"77","finished":true,"offline":false})"},
    RequestShape{"ThornaxUpdateBalanceEmptyActions", [](S& s) { s.Thornax->UpdateBalance(Update(std::vector<S::ThornaxAPI::UpdateBalanceRequest::UpdateAction>{}), nullptr, nullptr); },
                 HttpVerb::Post, "/thornax/updateBalance",
                 R"({"apikey":"key-from-settings","token":"t","requestId":"r1","userId":"u","gameId":"g",)"
                 R"("gameInstanceId":"77","finished":true,"offline":false,"actions":[]})"},
    RequestShape{"ThornaxUpdateBalanceOneAction",
                 [](S& s) { s.Thornax->UpdateBalance(Update(std::vector<S::ThornaxAPI::UpdateBalanceRequest::UpdateAction>{{"debit", 9, -500, "CHP"}}), nullptr, nullptr); },
                 HttpVerb::Post, "/thornax/updateBalance",
                 R"({"apikey":"key-from-settings","token":"t","requestId":"r1","userId":"u","gameId":"g",)"
                 R"("gameInstanceId":"77","finished":true,"offline":false,)"
                 R"("actions":[{"type":"debit","transactionId":9,"amount":-500,"currencyCode":"CHP"}]})"},
    RequestShape{"ThornaxCancelSpellsApiKeyInCamelCase",
                 [](S& s) { s.Thornax->Cancel({"k", "t", "r", "u", "g", 12, "timeout"}, nullptr, nullptr); },
                 HttpVerb::Post, "/thornax/cancel",
                 R"({"apiKey":"k","token":"t","requestId":"r","userId":"u","gameId":"g","gameInstanceId":12,"reason":"timeout"})"},
    RequestShape{"ThornaxSpinThreeOfTen", [](S& s) { s.Thornax->Spin({"h", "free", 250, 3, 10}, nullptr, nullptr); },
                 HttpVerb::Post, "/thornax/spin",
                 R"({"hash":"h","spinType":"free","wager":250,"spinnumber":3,"numspins":10})"},
    RequestShape{"EveriGetToken", [](S& s) { s.everiToken->EveriGetToken("ext", "everi-1001", nullptr, nullptr); },
                 HttpVerb::Post, "/everi/getToken", R"({"hash":"ext","gameId":"everi-1001"})"},
    RequestShape{"PlayNGoGetToken", [](S& s) { s.playNGoToken->PlayNGoGetToken("ext", "png-7", nullptr, nullptr); },
                 HttpVerb::Post, "/playngo/getToken", R"({"hash":"ext","gameId":"png-7"})"}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
