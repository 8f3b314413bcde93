/*
 * Checks how catalogue records are read from JSON and written back, with no service or HTTP client
 * involved. Most tests hand a table to CheckRecordWireCases, where a row gives a label, a record
 * type, the JSON to read and the JSON expected after writing. A row with the same text twice is a
 * plain round trip; a row with two different texts shows a rule, such as a default or a name
 * matched in another case. The last test reads malformed replies and looks for the place of the
 * error in the message.
 */
#include <gtest/gtest.h>

#include "RecordWireCase.h"
#include "server/api/Families.h"

using namespace Ostrel::GameHub;
using TestSupport::As;
using TestSupport::RecordWireCase;

namespace {

using S = GameService;
using Core = CoreGameInfo;

// All flags are true here because a flag that is not read is written as false, so a lost one shows
// up in the round trip. Neighbouring raw strings are joined by the compiler with nothing in
// between, which keeps this one line of JSON.
const char* kMachine =
    R"({"gameId":"g1","leaderboardId":"lb","descriptor":"d","img":"i.png","tallIcon":true,"featured":true,)"
    R"("newGame":true,"label":"HOT","comingSoon":true,"comingSoonIE":true,"kindleExclusions":true,)"
    R"("limitedTimeGame":true,"limitedTimeGameStart":"s","limitedTimeGameExpiration":"e"})";

// The bet level inside the category has other numbers than the one outside it (factor 2 against
// 1), so mixing the two up would be noticed. The data member is text that happens to hold JSON,
// not a nested object.
const char* kGame =
    R"({"name":"n","id":"i","machineID":"m","url":"u","title":"t","provider":"QDV","imageurl":"a",)"
    R"("logoUrlSquare":"l","overlayimageurl":"o","description":"d","subtext":"s","betlines":"25","unlockLevel":7,)"
    R"("betLevels":[{"factor":1,"betStake":100,"minXp":0}],)"
    R"("betCategories":[{"betCategoryId":"c","betLevels":[{"factor":2,"betStake":200,"minXp":50}],"name":"high"}],)"
    R"("data":"{}"})";

// Names are matched without regard to case but written in their wire spelling: "GameID" comes back
// as "gameId". Flags and numbers that were not sent are written as false or 0, while absent texts
// are left out.
TEST(CatalogueRecordsTest, GameListRecordsTravelUnderTheirWireNames) {
    // In the game list rows "_ID" fills the fixed id, but "id" does not, because the underscore is
    // part of the name. The machines list exists from the start: whether it is absent or null in
    // the reply, it is written as an empty list.
    TestSupport::CheckRecordWireCases({
        {"machine, every member", As<Core::Machines>(), kMachine, kMachine},
        {"machine, names in another case", As<Core::Machines>(),
         R"({"GameID":"g1","TALLICON":true,"ComingSoonIe":true,"LimitedTimeGameStart":"s"})",
         R"({"gameId":"g1","tallIcon":true,"featured":false,"newGame":false,"comingSoon":false,"comingSoonIE":true,)"
         R"("kindleExclusions":false,"limitedTimeGame":false,"limitedTimeGameStart":"s"})"},
        {"game descriptor, every member", As<Core::Games>(), kGame, kGame},
        {"game descriptor, nothing sent", As<Core::Games>(), "{}", R"({"unlockLevel":0})"},
        {"game list with its fixed id", As<Core::GamesLists>(),
         std::string(R"({"_id":"L1","name":"Slots","type":"slots","template":"row","contentGating":true,"blob":"b",)"
                     R"("machines":[)") + kMachine + "]}",
         std::string(R"({"_id":"L1","name":"Slots","type":"slots","template":"row","contentGating":true,"blob":"b",)"
                     R"("machines":[)") + kMachine + "]}"},
        {"game list without machines has an empty list", As<Core::GamesLists>(), R"({"_ID":"L2","id":"not it"})",
         R"({"_id":"L2","contentGating":false,"machines":[]})"},
        {"game list with null machines keeps the empty list", As<Core::GamesLists>(), R"({"machines":null})",
         R"({"contentGating":false,"machines":[]})"},
    });
}

TEST(CatalogueRecordsTest, EventGameListsCarryTheListsMembersFirst) {
    // Serves as both input and expected output. The members shared with a plain game list, "_id"
    // to "machines", stand before those that only an event has.
    const std::string full =
        R"({"_id":"E1","name":"Event","type":"slots","template":"event","contentGating":false,"blob":"",)"
        R"("machines":[{"gameId":"g","tallIcon":false,"featured":false,"newGame":false,"comingSoon":false,)"
        R"("comingSoonIE":false,"kindleExclusions":false,"limitedTimeGame":false}],)"
        R"("active":true,"status":"active","promotionDays":3,"assets":"a","leaderboards":["lb-0"],)"
        R"("startTime":"s","endTime":"e","paradigm":"columns","cohorts":["all"],"backgroundImg":"bg",)"
        R"("bookend":["left"],"columns":[{"machines":[],"midgroundImg":"mg","tallIcon":true}]})";
    // An absent columns list is left out when written, but one sent empty comes back as []. The
    // event reply writes both of its lists even for "{}", whereas the games info reply writes
    // nothing at all, so the two must not be given the same defaults. Members the record does not
    // know, such as "userId" here, are dropped.
    TestSupport::CheckRecordWireCases({
        {"event list, every member", As<S::EventGameListAPI::EventGamesLists>(), full, full},
        {"event list, nothing sent", As<S::EventGameListAPI::EventGamesLists>(), "{}",
         R"({"contentGating":false,"machines":[],"active":false,"promotionDays":0})"},
        {"event reply, nothing sent: both lists made", As<S::EventGameListAPI::EventGameListResponse>(),
         R"({"userId":"ignored"})", R"({"gameLists":[],"games":[]})"},
        {"event reply, a list and a game", As<S::EventGameListAPI::EventGameListResponse>(),
         R"({"GameLists":[{"_id":"E","columns":[]}],"Games":[{"id":"g"}]})",
         R"({"gameLists":[{"_id":"E","contentGating":false,"machines":[],"active":false,"promotionDays":0,)"
         R"("columns":[]}],"games":[{"id":"g","unlockLevel":0}]})"},
        {"games info reply", As<S::GamesInfoAPI::GamesInfoResponse>(),
         R"({"gameLists":[{"_id":"L"}],"games":[]})",
         R"({"gameLists":[{"_id":"L","contentGating":false,"machines":[]}],"games":[]})"},
        {"games info reply, nothing sent", As<S::GamesInfoAPI::GamesInfoResponse>(), "{}", "{}"},
    });
}

TEST(CatalogueRecordsTest, NavigationRepliesTravelUnderTheirWireNames) {
    // One button with its members set, reused below to fill groups of different sizes.
    const std::string button =
        R"({"name":"slots","item":"L1","type":"sublobby","size":"tall","image":"i","comingSoon":false,)"
        R"("customBannerEnabled":true,"customBanner":"cb"})";
    // The button groups hold two, zero and one button. The empty group in the middle must survive
    // the round trip, since dropping it would move the last group from index 2 to index 1.
    const std::string navigation =
        R"({"navigation":{"_id":"N","name":"default","limitedTime":true,"startTime":"s","endTime":"e",)"
        R"("cohort":"all","buttons":[[)" + button + "," + button + R"(],[],[)" + button + R"(]],"active":true},)"
        R"("events":[],"gameLists":[],"games":[],"spotlightGames":[{"gameId":"g","unlockDate":"d","reason":"new"}],)"
        R"("maxSpotlightGames":6,"unlockedGames":[],"favoriteGames":{"maxFavGames":24,"games":["a","b"]}})";
    // For the level record a JSON number is accepted where text is held: rank 12 is written back
    // as "12", and 12000 as "12000". The catalogue entry uses spellings of its own, "betState" and
    // "minXP", where the game descriptor above has "betStake" and "minXp". Ignoring case lets "id"
    // fill "ID", but "merchandisingId" has one letter more than "mercandisingId", so it matches
    // nothing and is dropped.
    TestSupport::CheckRecordWireCases({
        {"navigation, button groups as a list of lists", As<S::NavigationAPI::NavigationResponse>(), navigation,
         navigation},
        {"navigation, nothing sent", As<S::NavigationAPI::NavigationResponse>(), "{}", R"({"maxSpotlightGames":0})"},
        {"navigation game list without machines", As<S::NavigationAPI::NavigationResponse>(),
         R"({"gameLists":[{"_id":"L","name":"x"}]})",
         R"({"gameLists":[{"_id":"L","name":"x","contentGating":false,"machines":[]}],"maxSpotlightGames":0})"},
        {"custom banners", As<std::vector<S::NavigationAPI::BannerDetails>>(),
         R"([{"_id":"B","title":"t","imageURL":"u","bundleName":"Summer_Banner"},{"ImageUrl":"v"}])",
         R"([{"_id":"B","title":"t","imageURL":"u","bundleName":"Summer_Banner"},{"imageURL":"v"}])"},
        {"favourites reply", As<S::NavigationAPI::FavoriteGamesResponse>(), R"({"msg":"ok"})", R"({"msg":"ok"})"},
        {"icon manifest", As<S::IconDataAPI::IconDataResponse>(),
         R"({"_id":"I","name":"icons","downloadVersion":"3","iconVersionDetails":[{"version":"1.1.1.1","game":)"
         R"([{"gameName":"g","id":"1","icons":[{"iconType":"tallButton","file":"g_tallButton.png"}]}]},)"
         R"({"version":"0","game":[]}]})",
         R"({"_id":"I","name":"icons","downloadVersion":"3","iconVersionDetails":[{"version":"1.1.1.1","game":)"
         R"([{"gameName":"g","id":"1","icons":[{"iconType":"tallButton","file":"g_tallButton.png"}]}]},)"
         R"({"version":"0","game":[]}]})"},
        {"theme", As<S::ThemesAPI::ThemesResponse>(),
         R"({"data":"{}","name":"summer","title":"Summer","themeId":"T","startTime":"s","endTime":"e","active":true})",
         R"({"data":"{}","name":"summer","title":"Summer","themeId":"T","startTime":"s","endTime":"e","active":true})"},
        {"news items", As<std::vector<S::NewsAPI::NewsResponse>>(),
         R"([{"headline":"Double XP","action":""},{"Headline":"Sale","ACTION":"{\"store\":true}"}])",
         R"([{"headline":"Double XP","action":""},{"headline":"Sale","action":"{\"store\":true}"}])"},
        {"level, numbers stay text", As<S::LevelInfoAPI::LevelInfoResponse>(),
         R"({"_id":"V","rank":12,"title":"Level 12","minXp":"8811","levelUpCoins":12000,"levelUpLoyaltyPoints":"120",)"
         R"("isDeleted":"false"})",
         R"({"_id":"V","rank":"12","title":"Level 12","minXp":"8811","levelUpCoins":"12000",)"
         R"("levelUpLoyaltyPoints":"120","isDeleted":"false"})"},
        {"game layouts", As<std::vector<S::GameLayoutsAPI::GameLayoutResponse>>(),
         R"([{"_id":"G","name":"n","template":"row","blob":"b","machines":["a","b"]}])",
         R"([{"_id":"G","name":"n","template":"row","blob":"b","machines":["a","b"]}])"},
        {"catalogue entry with its fixed names", As<S::GamesAPI::GameInfo>(),
         R"({"ID":"5f","name":"n","title":"t","url":"u","provider":"IWG","mercandisingId":"m","imageUrl":"i",)"
         R"("overlayImageUrl":"o","description":"d","subtext":"s","unlockLevel":3,"earlyAccessTiers":["gold"],)"
         R"("minimumTierRank":2,"enabled":true,"betLevels":[{"minXP":10,"betState":100,"factor":1}],"data":"x",)"
         R"("deleted":true})",
         R"({"ID":"5f","name":"n","title":"t","url":"u","provider":"IWG","mercandisingId":"m","imageUrl":"i",)"
         R"("overlayImageUrl":"o","description":"d","subtext":"s","unlockLevel":3,"earlyAccessTiers":["gold"],)"
         R"("minimumTierRank":2,"enabled":true,"betLevels":[{"minXP":10,"betState":100,"factor":1}],"data":"x",)"
         R"("deleted":true})"},
        {"catalogue entry: the merchandising id is only read without its h", As<S::GamesAPI::GameInfo>(),
         R"({"id":"5f","merchandisingId":"m"})",
         R"({"ID":"5f","unlockLevel":0,"minimumTierRank":0,"enabled":false,"deleted":false})"},
    });
}

TEST(CatalogueRecordsTest, MalformedRepliesRaiseAndNameWhere) {
    struct Case {
        const char* reply;
        // The path as it is quoted in the error text. The quote marks are part of the search, so a
        // longer or shorter path does not pass for this one.
        const char* where;
    };
    // In order: an object where a list belongs, text that is no number, an object where a button
    // group belongs, a number too large for a signed 32-bit integer (its limit is 2147483647), and
    // text where a flag belongs. List positions in the paths count from 0.
    const Case cases[] = {
        {R"({"gameLists":[{"machines":{"gameId":"g"}}]})", "'gameLists[0].machines'"},
        {R"({"games":[{"betLevels":[{"factor":"high"}]}]})", "'games[0].betLevels[0].factor'"},
        {R"({"navigation":{"buttons":[{"name":"x"}]}})", "'navigation.buttons[0]'"},
        {R"({"maxSpotlightGames":3000000000})", "'maxSpotlightGames'"},
        {R"({"events":[{"columns":[{"tallIcon":"yes"}]}]})", "'events[0].columns[0].tallIcon'"},
    };
    for (const auto& c : cases) {
        // Adds the reply to any failure message from this round, since all cases share the same
        // checks.
        SCOPED_TRACE(c.reply);
        try {
            Ostrel::Json::Read<S::NavigationAPI::NavigationResponse>(c.reply);
            // Reached only when Read returns normally. It records a failure without leaving the
            // test, so the remaining cases still run.
            ADD_FAILURE() << "no error raised";
        } catch (const Ostrel::Json::JsonError& e) {
            // Looks for the path anywhere in the message, which leaves the rest of the wording
            // free to change.
            EXPECT_NE(std::string(e.what()).find(c.where), std::string::npos) << e.what();
        }
    }
}

} // namespace
