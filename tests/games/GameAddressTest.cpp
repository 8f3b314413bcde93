// The page address of every provider road: query keys, their order, escaping and hostile values.
#include "games/GameAddress.h"

#include <gtest/gtest.h>

#include "framework/web/UrlEncoding.h"

using namespace Morrowgate::KestroCasino::GameAddress;
using Ostrel::Web::UriQueryBuilder;

namespace {

// The session value holds a plus, a slash and an equals sign and the user value holds a space, so
// a missed escape shows in the expected addresses.
const LaunchIdentity kId{"ext+hash/=", "user 1", "abc_def_1", "tablet"};

struct RoadCase {
    const char* road;
    const char* url;
    std::function<void(UriQueryBuilder&)> build;
    const char* expected;
};

TEST(GameAddressTest, EveryRoadSetsItsKeysInOrderAfterTheAddressOwnPairs) {
    // Keys already in the address keep their place and get the new value, while new keys go to the
    // end. In the default row playerId=old becomes user+1 in first place, and "broken", which has
    // no equals sign, is dropped. A fragment stays behind the query, as #start shows. In the row
    // whose session begins with def_1, that part is what follows the first underscore of
    // abc_def_1.
    const std::vector<RoadCase> cases{
        {"spin", "https://spin.example.test/play?lang=en", [](auto& q) { ConstructSpinGamesUri(q, kId); },
         "https://spin.example.test/play?lang=en&game_session=ext%2Bhash%2F%3D&playerId=user+1&machineId=abc_def_1"},
        {"Leap", "https://leap.example.test/g", [](auto& q) { ConstructLeapUri(q, kId); },
         "https://leap.example.test/g?player_id=ext%2Bhash%2F%3D"},
        {"PlayNGo", "https://png.example.test:8443/c?x=1",
         [](auto& q) { ConstructPlayNGoUri(q, kId, "t&k=v#f", "ctx5", "https://png.example.test"); },
         "https://png.example.test:8443/c?x=1&channel=mobile&user=user+1&ticket=t%26k%3Dv%23f&ctx=ctx5&origin=https%3A%2F%2Fpng.example.test"},
        {"QDV", "https://qdv.example.test/", [](auto& q) { ConstructQDVUri(q, kId, "tok+/=", "ext-9", false); },
         "https://qdv.example.test/?token=tok%2B%2F%3D&accountId=user+1&game_session=ext%2Bhash%2F%3D&gameId=ext-9&platform=android&device=tablet"},
        {"QDV amazon", "https://qdv.example.test/", [](auto& q) { ConstructQDVUri(q, kId, "t", "e", true); },
         "https://qdv.example.test/?token=t&accountId=user+1&game_session=ext%2Bhash%2F%3D&gameId=e&platform=amazon&device=tablet"},
        {"IWG", "https://iwg.example.test/", [](auto& q) { ConstructIWGUri(q, kId); },
         "https://iwg.example.test/?game_session=def_1ext%2Bhash%2F%3D&playerId=user+1&machineId=abc_def_1&device=tablet"},
        {"Everi", "https://everi.example.test/g#start", [](auto& q) { ConstructEveriGamesUri(q, "a b"); },
         "https://everi.example.test/g?token=a+b#start"},
        {"default", "https://dwg.example.test/p?playerId=old&broken&device=x", [](auto& q) { ConstructDefaultUri(q, kId); },
         "https://dwg.example.test/p?playerId=user+1&device=tablet&game_session=ext%2Bhash%2F%3D&machineId=abc_def_1"},
    };
    for (const auto& c : cases) {
        // The address is taken apart, changed and put together again: QueryOf reads its pairs, the
        // road's function sets its own keys on them, and WithQuery replaces the old query with the
        // result.
        auto query = QueryOf(c.url);
        c.build(query);
        EXPECT_EQ(WithQuery(c.url, query), c.expected) << c.road;
    }
}

TEST(GameAddressTest, AHostileTokenStaysOneValueAndComesBackWhole) {
    // Each special part would do its own damage if left raw: the ampersand would start a second
    // pair, the hash would cut off the rest, and %41 would come back as A.
    const std::string hostile = "a+b&playerId=evil#frag%41 ";
    auto query = QueryOf("https://everi.example.test/g");
    ConstructEveriGamesUri(query, hostile);
    std::string address = WithQuery("https://everi.example.test/g", query);
    EXPECT_EQ(address.find('#'), std::string::npos);
    auto back = QueryOf(address);
    // Reading the address again proves the round trip, since Item returns the decoded value.
    EXPECT_EQ(back.Item("token"), hostile);
    EXPECT_FALSE(back.QueryItems()->Contains(std::string("playerId")));
}

TEST(GameAddressTest, AMachineNameWithoutUnderscoreIsWholeInTheSession) {
    LaunchIdentity id = kId;
    id.machineName = "plain";
    auto query = QueryOf("https://iwg.example.test/");
    ConstructIWGUri(query, id);
    // With no underscore to cut at, the whole name goes before the hash, giving "plainext+hash/=".
    EXPECT_EQ(query.Item("game_session"), "plain" + kId.authHashExt);
}

TEST(GameAddressTest, OriginsAndHosts) {
    struct Case {
        const char* address;
        const char* origin;
        const char* schemeAndHost;
    };
    // Both results lower-case the host and drop user information. Origin keeps a port unless it is
    // the scheme's default, so 8443 stays and 443 goes, while SchemeAndHost drops any port. The
    // ftp row has no web origin but still yields its scheme and host, and an address without a
    // host yields two empty texts.
    const Case cases[] = {
        {"https://Png.Example.test:8443/x?y", "https://png.example.test:8443", "https://png.example.test"},
        {"https://a.example.test:443/", "https://a.example.test", "https://a.example.test"},
        {"http://127.0.0.1:8780/__pages/x", "http://127.0.0.1:8780", "http://127.0.0.1"},
        {"https://user:pw@host.example.test/", "https://host.example.test", "https://host.example.test"},
        {"javascript:alert(1)", "", ""},
        {"ftp://files.example.test/", "", "ftp://files.example.test"},
        {"", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Origin(c.address), c.origin) << c.address;
        EXPECT_EQ(SchemeAndHost(c.address), c.schemeAndHost) << c.address;
    }
}

} // namespace
