// What each operation of the player, settings, store and reward families puts on the wire.
#include <gtest/gtest.h>

#include "platform/net/FakeHttpClient.h"
#include "server/api/Families.h"
#include "server/core/GameServiceFixture.h"

using namespace Ostrel::GameHub;
using Platform::Net::FakeHttpClient;
using Platform::Net::HttpVerb;
using GS = GameService;

namespace {

// One row of the operations table: a call to make and the request it has to produce. The rows are
// built when the tests are registered, before a service exists, so the call is stored as a
// function and receives the service later.
struct RequestCase {
    std::string name;
    std::function<void(GameService&)> call;
    HttpVerb verb;
    // Holds the query too, already escaped: for Me the hash "a b&c" is expected as
    // "/me?hash=a+b%26c".
    std::string address; // after the server address
    // nullopt means that neither a body nor a header may be sent. That differs from an empty JSON
    // object, which is the text "{}".
    std::optional<std::string> body;
};

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the namespace
// of RequestCase. Without it a failing case would be shown as a dump of the struct's bytes instead
// of its name.
void PrintTo(const RequestCase& c, std::ostream* os) { *os << c.name; }

// Joins the service fixture with a parameter, so that each table row runs as a test of its own.
// GoogleTest builds a new fixture object for each row, and therefore no request recorded for one
// row is seen by the next.
class FamilyRequestsTest : public TestSupport::GameServiceFixture, public ::testing::WithParamInterface<RequestCase> {
protected:
    // Shared between the fixture, which gives it to the service, and the test, which reads back
    // what was recorded.
    std::shared_ptr<FakeHttpClient> http = std::make_shared<FakeHttpClient>(FakeHttpClient::Mode::OnDemand);
    // The fake is installed before the root starts, so it is already in place for anything the
    // start might send. Such a request would count against the single one the test allows.
    void SetUp() override {
        UseHttpClient(http);
        StartRoot("http://hub.test");
    }
};

// Compares address and body as exact text. The order of query parameters, the order of JSON
// members and the escaping are therefore all part of what is pinned; a body with the same members
// in another order fails.
TEST_P(FamilyRequestsTest, SendsItsVerbPathQueryAndBody) {
    const auto& c = GetParam();
    c.call(service);
    // Read straight after the call with no frame run in between, so an operation has to hand over
    // its request before it returns. The replies play no part here.
    auto requests = http->Requests();
    // An assertion rather than an expectation, because the lines below index the first request and
    // would read past the end of an empty list.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].verb, c.verb);
    EXPECT_EQ(requests[0].url, "http://hub.test" + c.address);
    // The verb does not decide this: AuthGuest is a POST with no body and takes the else branch,
    // while PurchaseSuccessConfirmationToAPath is a POST that sends "{}" and takes this one.
    if (c.body) {
        EXPECT_EQ(requests[0].body, *c.body);
        // Exactly one header may accompany a body. Its value is checked, its name is not.
        ASSERT_EQ(requests[0].headers.size(), 1u);
        EXPECT_EQ(requests[0].headers[0].second, "application/json; charset=UTF-8");
    } else {
        EXPECT_TRUE(requests[0].body.empty());
        EXPECT_TRUE(requests[0].headers.empty());
    }
}

// The callbacks are passed as {} because only the outgoing request matters. The rows also fix how
// missing and zero values are written: the nullopt in FbAuth and in SpinWheel leaves its member
// out of the body, a numFriends of 0 is still written, and an empty consent list becomes []. The
// last argument turns each row's name into a test name, so a new row needs a unique name made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Operations, FamilyRequestsTest, ::testing::Values(
    RequestCase{"AuthGuest", [](GS& s) { s.User->AuthGuest({}, {}); }, HttpVerb::Post, "/guest", std::nullopt},
    RequestCase{"Me", [](GS& s) { s.User->Me("a b&c", {}, {}); }, HttpVerb::Get, "/me?hash=a+b%26c", std::nullopt},
    RequestCase{"UpdateConsDays", [](GS& s) { s.User->UpdateConsDays({"h"}, {}, {}); }, HttpVerb::Post,
                "/updateConsDays", R"({"hash":"h"})"},
    RequestCase{"UpdateAdvertId", [](GS& s) { s.User->UpdateAdvertId({"u", "h", "ad"}, {}, {}); }, HttpVerb::Post,
                "/updateAdvertId", R"({"userId":"u","hash":"h","advertId":"ad"})"},
    RequestCase{"UpdateNickname", [](GS& s) { s.User->UpdateNickname({"h", "Ace"}, {}, {}); }, HttpVerb::Post,
                "/setNickname", R"({"hash":"h","nickname":"Ace"})"},
    RequestCase{"UpdateAvatar", [](GS& s) { s.User->UpdateAvatar({"h", "a.png"}, {}, {}); }, HttpVerb::Post,
                "/setAvatar", R"({"hash":"h","avatarUrl":"a.png"})"},
    RequestCase{"UpdateEmail", [](GS& s) { s.User->UpdateEmail({"h", "a@b.c"}, {}, {}); }, HttpVerb::Post,
                "/setEmail", R"({"hash":"h","email":"a@b.c"})"},
    RequestCase{"UpdateChosenLeaderboard", [](GS& s) { s.User->UpdateChosenLeaderboard({"h", "lb"}, {}, {}); },
                HttpVerb::Post, "/chosenleaderboard", R"({"hash":"h","leaderboardId":"lb"})"},
    RequestCase{"FbAuth", [](GS& s) { s.User->FbAuth({"tok", 60, std::nullopt, "fb1"}, {}, {}); }, HttpVerb::Post,
                "/fbapi", R"({"accessToken":"tok","expiresIn":60,"userID":"fb1"})"},
    RequestCase{"FetchConfigGroups", [](GS& s) { s.Config->FetchConfigGroups({}, {}); }, HttpVerb::Get,
                "/config/group/all", std::nullopt},
    RequestCase{"GroupSearch", [](GS& s) { s.Config->GroupSearch("mobile RVA", 2, 25, {}, {}); }, HttpVerb::Get,
                "/config/group/search?value=mobile+RVA&page=2&per_page=25", std::nullopt},
    RequestCase{"SetUserData",
                [](GS& s) {
                    // The public flag is not set here, yet the expected body holds "public":false,
                    // so an untouched flag is sent and not dropped.
                    GS::KeyValueStoreAPI::UserData data;
                    data.Key = "settings.audio";
                    data.Value = "0";
                    data.Hash = "h";
                    s.KeyValueStore->SetUserData(data, {}, {});
                },
                HttpVerb::Post, "/setuserdata", R"({"key":"settings.audio","value":"0","public":false,"hash":"h"})"},
    RequestCase{"GetUserData", [](GS& s) { s.KeyValueStore->GetUserData({"h", "roundID"}, {}, {}); }, HttpVerb::Post,
                "/getuserdata", R"({"hash":"h","key":"roundID"})"},
    RequestCase{"GetAllUserData", [](GS& s) { s.KeyValueStore->GetAllUserData("h", {}, {}); }, HttpVerb::Post,
                "/getalluserdata", R"({"hash":"h"})"},
    RequestCase{"DeleteUserData", [](GS& s) { s.KeyValueStore->DeleteUserData({"h", "k"}, {}, {}); }, HttpVerb::Post,
                "/deleteuserdata", R"({"hash":"h","key":"k"})"},
    RequestCase{"GetUserConsents", [](GS& s) { s.GDPR->GetUserConsents({"h"}, {}, {}); }, HttpVerb::Post,
                "/gdpr/getUserConsents", R"({"hash":"h"})"},
    RequestCase{"SetUserConsents", [](GS& s) { s.GDPR->SetUserConsents({"h", {}}, {}, {}); }, HttpVerb::Post,
                "/gdpr/setUserConsents", R"({"hash":"h","consents":[]})"},
    RequestCase{"StoreList", [](GS& s) { s.Store->StoreList({"u1", "Android"}, {}, {}); }, HttpVerb::Post, "/offers",
                R"({"userId":"u1","store":"Android"})"},
    RequestCase{"PersistentSale", [](GS& s) { s.Store->PersistentSale({"u1", "Amz"}, {}, {}); }, HttpVerb::Post,
                "/offers/persistentSale", R"({"userId":"u1","store":"Amz"})"},
    RequestCase{"PurchaseSuccessConfirmation",
                [](GS& s) {
                    // Only the package id and the kind of store response are filled in. The rest
                    // of the expected body comes from defaults: fixed words for status, action and
                    // endpoint, and empty strings for sku, amazonUserId and token, which are
                    // written and not left out.
                    GS::StoreAPI::PurchaseSuccessConfirmationRequest request;
                    request.PackageId = "p1";
                    // The response is held through a shared pointer, and the members of the Amazon
                    // object it points to have to appear nested under storeResponse.
                    request.StoreResponse =
                        std::make_shared<GS::StoreAPI::PurchaseSuccessConfirmationRequest::AmazonStoreResponse>();
                    s.Store->PurchaseSuccessConfirmation(request, {}, {});
                },
                HttpVerb::Post, "/purchase",
                R"({"packageId":"p1","storeResponse":{"status":"completed","action":"store","endpoint":"purchase","sku":"","amazonUserId":"","token":""}})"},
    RequestCase{"PurchaseSuccessConfirmationToAPath",
                [](GS& s) { s.Store->PurchaseSuccessConfirmation("/purchase/v2", {}, {}, {}); }, HttpVerb::Post,
                "/purchase/v2", "{}"},
    RequestCase{"PiggyBankDetails", [](GS& s) { s.PiggyBank->PiggyBankDetails("u1", "Android", {}, {}); },
                HttpVerb::Post, "/piggybank", R"({"userid":"u1","store":"Android"})"},
    RequestCase{"ClaimCampaign", [](GS& s) { s.Campaign->ClaimCampaign({"c1", "h", "android"}, {}, {}); },
                HttpVerb::Post, "/claimCampaign", R"({"campaignId":"c1","hash":"h","platform":"android"})"},
    RequestCase{"RewardedAdRequest", [](GS& s) { s.RewardAds->RewardedAdRequest({"h", 500, "mobile_RVA"}, {}, {}); },
                HttpVerb::Post, "/rewards_ad_request", R"({"hash":"h","amount":500,"name":"mobile_RVA"})"},
    RequestCase{"DailyBonus", [](GS& s) { s.DailyBonus->DailyBonus({"h", 0, "daily"}, {}, {}); }, HttpVerb::Post,
                "/dailyBonus", R"({"hash":"h","numFriends":0,"type":"daily"})"},
    RequestCase{"SpinWheel", [](GS& s) { s.SpinWheel->SpinWheel({"h", 2, std::nullopt}, {}, {}); }, HttpVerb::Post,
                "/spinWheel", R"({"hash":"h","numFriends":2})"},
    RequestCase{"CollectWheel", [](GS& s) { s.SpinWheel->CollectWheel({"h", 0, std::nullopt}, {}, {}); },
                HttpVerb::Post, "/collectWheel", R"({"hash":"h","numFriends":0})"},
    RequestCase{"SetupWheel", [](GS& s) { s.SpinWheel->SetupWheel({"h", 0, std::nullopt}, {}, {}); }, HttpVerb::Post,
                "/setupWheel", R"({"hash":"h","numFriends":0})"},
    RequestCase{"SecondaryBonusTime", [](GS& s) { s.SecondaryBonus->SecondaryBonusTime({"h"}, {}, {}); },
                HttpVerb::Post, "/secondaryBonusTime", R"({"hash":"h"})"},
    RequestCase{"ClaimSecondaryBonus", [](GS& s) { s.SecondaryBonus->ClaimSecondaryBonus({"h"}, {}, {}); },
                HttpVerb::Post, "/claimSecondaryBonus", R"({"hash":"h"})"},
    RequestCase{"LoyaltyInfo", [](GS& s) { s.Loyalty->LoyaltyInfo("h", {}, {}); }, HttpVerb::Post,
                "/loyalty/loyaltyInfo", R"({"hash":"h"})"},
    RequestCase{"LoyaltyTiers", [](GS& s) { s.Loyalty->LoyaltyTiers({}, {}); }, HttpVerb::Get, "/loyalty/tiers",
                std::nullopt},
    RequestCase{"GetDailyChallenge", [](GS& s) { s.DailyChallenge->GetDailyChallenge("h", {}, {}); }, HttpVerb::Post,
                "/challengemodule/getChallenge", R"({"userHash":"h"})"},
    RequestCase{"GetDailyChallengeProgress", [](GS& s) { s.DailyChallenge->GetDailyChallengeProgress("h", {}, {}); },
                HttpVerb::Post, "/challengemodule/challengeProgress", R"({"userHash":"h"})"},
    RequestCase{"DailyChallengeEvent",
                [](GS& s) {
                    // This family names the session member userHash, where most rows above use
                    // hash.
                    GS::DailyChallengeAPI::DailyChallengeEventRequest request;
                    request.UserHash = "h";
                    // A name and amount pair. {"spins", 3} has to travel as
                    // {"name":"spins","amount":3} inside a list, even when there is a single
                    // event.
                    request.Events = {{"spins", 3}};
                    s.DailyChallenge->DailyChallengeEvent(request, {}, {});
                },
                HttpVerb::Post, "/challengemodule/challengeEvent",
                R"({"userHash":"h","events":[{"name":"spins","amount":3}]})"},
    RequestCase{"ClaimDailyChallenge", [](GS& s) { s.DailyChallenge->ClaimDailyChallenge("h", {}, {}); },
                HttpVerb::Post, "/challengemodule/claimChallengeReward", R"({"userHash":"h"})"}),
    [](const auto& info) { return info.param.name; });

} // namespace
