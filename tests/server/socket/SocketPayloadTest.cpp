/*
 * Checks, without a socket, the steps between a raw push and its effect. A push comes as a JSON
 * array of arguments whose first item is the payload: Text gives it as a string, while Read
 * decodes it into a record, gives nothing when there is no payload and throws JsonError when it is
 * broken. Classify sorts the text of a disconnect push by its socketId and reason, and Post turns
 * a global text into a framework event. Only the global event tests touch shared state, the event
 * dispatcher, and they undo their listeners afterwards.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/events/EventDispatcher.h"
#include "framework/json/JsonError.h"
#include "server/socket/SocketDisconnect.h"
#include "server/socket/SocketGlobalEvents.h"
#include "server/socket/SocketIoManager.h"
#include "server/socket/SocketPayload.h"

namespace Morrowgate::KestroCasino {
namespace {

using Json = Ostrel::Json::Document;
using Manager = SocketIoManager;

// Builds the argument list of a push with one payload. The explicit array keeps the outer level
// even when the payload is a list itself: [1,2] becomes [[1,2]]. Args(nullptr) is a list holding
// null, which is not the same input as an empty list.
Json Args(Json payload) { return Json::array({std::move(payload)}); }

TEST(SocketPayloadTest, TextOfThePayload) {
    EXPECT_EQ(SocketPayload::Text(Json::array()), "");
    EXPECT_EQ(SocketPayload::Text(Args(nullptr)), "");
    EXPECT_EQ(SocketPayload::Text(Args("saleStarted")), "saleStarted");
    // An object comes back as its compact JSON text, which is the form Classify takes. Arguments
    // after the first are ignored.
    EXPECT_EQ(SocketPayload::Text(Args({{"socketId", "s1"}})), R"({"socketId":"s1"})");
    EXPECT_EQ(SocketPayload::Text(Json::array({"first", "second"})), "first");
}

// Each push arrives as a JSON object or as a text holding the same JSON; both read alike.
TEST(SocketPayloadTest, RecordsReadFromObjectsAndJsonTexts) {
    // Member names match whatever their case, as xplevelstart and XPLEVELEND show, and unknown
    // members are skipped rather than refused.
    const Json balance = {{"coins", 1500},
                          {"LoyaltyPoints", 7}, // other case than the wire name
                          {"xplevelstart", 100},
                          {"XPLEVELEND", 200},
                          {"xp", 150},
                          {"xplevel", 4},
                          {"deltas", {{"coins", 500}, {"loyaltypoints", 2}, {"reason", "purchase"}}},
                          {"unknown", true}};
    for (const Json& args : {Args(balance), Args(balance.dump())}) {
        auto info = SocketPayload::Read<Manager::BalanceInfo>(args);
        ASSERT_TRUE(info) << args;
        EXPECT_EQ(info->Coins, 1500);
        EXPECT_EQ(info->LoyaltyPoints, 7);
        EXPECT_EQ(info->XpLevelStart, 100);
        EXPECT_EQ(info->XpLevelEnd, 200);
        EXPECT_EQ(info->Xp, 150);
        EXPECT_EQ(info->XpLevel, 4);
        EXPECT_EQ(info->Deltas.coins, 500);
        EXPECT_EQ(info->Deltas.loyaltyPoints, 2);
        EXPECT_EQ(info->Deltas.reason, "purchase");
    }

    auto piggy = SocketPayload::Read<Manager::PiggyBankMessage>(Args(
        R"({"eligible":true,"minimumLevel":3,"maximumCredits":90000,"piggyBankBalance":1200,"name":"Vault",)"
        R"("cohort":"b","tierRank":2,"contributionRate":5,"sku":"vault_1","price":4.99,"sale":true,)"
        R"("errorCode":0,"errorMsg":""})"));
    ASSERT_TRUE(piggy);
    EXPECT_TRUE(piggy->Eligible);
    EXPECT_EQ(piggy->MaximumCredits, 90000);
    EXPECT_EQ(piggy->PiggyBankBalance, 1200);
    EXPECT_EQ(piggy->Sku, "vault_1");
    // 4.99 has no exact binary form, so the comparison allows for float rounding.
    EXPECT_FLOAT_EQ(piggy->Price, 4.99f);

    auto loyalty = SocketPayload::Read<Manager::LoyaltyMessage>(Args(
        {{"loyaltyActive", true},
         {"points", 40},
         {"loyaltyTierName", "Gold"},
         {"loyaltyTierChanged", true},
         {"rewards", {{{"loyaltyReward", "r1"}, {"title", "Bonus"}, {"value", "10%"}, {"icon", "i"}}}}}));
    ASSERT_TRUE(loyalty);
    EXPECT_EQ(loyalty->loyaltyTierName, "Gold");
    ASSERT_EQ(loyalty->rewards.size(), 1u);
    EXPECT_EQ(loyalty->rewards[0].value, "10%");

    // The outer coins and those in deltas are separate fields. Using 250000 and 25 makes a mix-up
    // between them visible.
    auto win = SocketPayload::Read<Manager::LeaderboardVictory>(
        Args({{"coins", 250000}, {"loyaltyPoints", 3}, {"xplevel", 9}, {"deltas", {{"reason", "lb"}, {"coins", 25}}}}));
    ASSERT_TRUE(win);
    EXPECT_EQ(win->Coins, 250000);
    EXPECT_EQ(win->xplevel, 9);
    EXPECT_EQ(win->deltas.reason, "lb");
    EXPECT_EQ(win->deltas.coins, 25);
}

// What a balance push leaves out (or sends as null) reads as absent, not as 0.
TEST(SocketPayloadTest, ABalancePushWithoutSomeMembersLeavesThemAbsent) {
    // One member is sent as null and others are left out, and both must end up the same way.
    auto info = SocketPayload::Read<Manager::BalanceInfo>(
        Args(R"({"coins":1200,"xplevel":null,"deltas":{"coins":200,"reason":"balance_change_win"}})"));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->Coins, 1200);
    EXPECT_FALSE(info->XpLevel);
    EXPECT_FALSE(info->XpLevelStart);
    EXPECT_FALSE(info->XpLevelEnd);
    EXPECT_FALSE(info->Xp);
    EXPECT_FALSE(info->LoyaltyPoints);
    EXPECT_EQ(info->Deltas.reason, "balance_change_win");

    // A null deltas still leaves a usable record with an empty reason, so a reader can look at
    // Deltas without a check, unlike the members above it.
    auto bare = SocketPayload::Read<Manager::BalanceInfo>(Args(R"({"deltas":null})"));
    ASSERT_TRUE(bare);
    EXPECT_FALSE(bare->Coins);
    EXPECT_EQ(bare->Deltas.reason, "");
}

TEST(SocketPayloadTest, MissingPayloadGivesNothingAndBadPayloadsFail) {
    // Three forms of no payload: no argument, a null, and a text that decodes to null. They give
    // an empty result and no exception, so a caller can tell a push without data from a damaged
    // one.
    EXPECT_FALSE(SocketPayload::Read<Manager::BalanceInfo>(Json::array()));
    EXPECT_FALSE(SocketPayload::Read<Manager::BalanceInfo>(Args(nullptr)));
    EXPECT_FALSE(SocketPayload::Read<Manager::BalanceInfo>(Args("null")));
    // The cases fail at different stages. Two texts are not complete JSON, a list and a number are
    // not records, and the last two have a member of the wrong type.
    for (const Json& bad : {Args("not json"), Args("{\"coins\":"), Args(Json::array({1, 2})), Args(42),
                            Args({{"coins", "many"}}), Args({{"deltas", 5}})}) {
        EXPECT_THROW(SocketPayload::Read<Manager::BalanceInfo>(bad), Ostrel::Json::JsonError) << bad;
    }
    auto games = SocketPayload::Read<std::vector<std::string>>(Args(R"(["g1","g2"])"));
    ASSERT_TRUE(games);
    EXPECT_EQ(*games, (std::vector<std::string>{"g1", "g2"}));
    // A list is not made out of an object's members, so {"g":1} is an error and not a list of one.
    EXPECT_THROW(SocketPayload::Read<std::vector<std::string>>(Args({{"g", 1}})), Ostrel::Json::JsonError);
}

TEST(SocketDisconnectTest, PayloadKinds) {
    using Kind = SocketDisconnect::PayloadKind;
    // A text that does not mention socketId counts as NoSocketId, whether it is JSON or not and
    // whatever its reason says. Once it is mentioned the text must decode, so "socketId went away"
    // is Undecodable. The member name may be in any case, as REASON shows, but the reason itself
    // must match exactly: the capitalised form is only OtherReason.
    const struct {
        std::string text;
        Kind kind;
    } cases[] = {
        {"", Kind::NoSocketId},
        {"transport close", Kind::NoSocketId},
        {R"({"reason":"connection from another device"})", Kind::NoSocketId},
        {R"({"reason":"connection from another device","socketId":"s1"})", Kind::OtherDevice},
        {R"({"REASON":"connection from another device","socketId":"s1","Error":""})", Kind::OtherDevice},
        {R"({"reason":"Connection From Another Device","socketId":"s1"})", Kind::OtherReason},
        {R"({"reason":"timeout","socketId":"s1"})", Kind::OtherReason},
        {R"({"socketId":"s1"})", Kind::OtherReason},
        {"socketId went away", Kind::Undecodable},
        {R"({"socketId":{"nested":1}})", Kind::Undecodable},
        {R"(["socketId"])", Kind::Undecodable},
        {R"({"reason":"connection from another device","socketId":"s1","n":1e999})", Kind::Undecodable},
        {std::string("{\"reason\":\"connection from another device\",\"socketId\":\"s1\"}\0x", 61),
         Kind::Undecodable},
        {R"({"socketId":"s1","deep":)" + std::string(300, '[') + std::string(300, ']') + "}", Kind::Undecodable},
    };
    // Some cases carry a good reason and id and still must not count as OtherDevice. 1e999 is too
    // large for a double. In the text with the explicit length of 61, the JSON takes 59 characters
    // and a null and an x follow; without the length the string would stop at the null and look
    // valid.
    for (const auto& c : cases) EXPECT_EQ(SocketDisconnect::Classify(c.text), c.kind) << c.text;

    // These two reasons mean that one side closed the connection on purpose, while those in the
    // loop are failures, after which a client may try again.
    EXPECT_TRUE(SocketDisconnect::EndsWithoutReconnection("io server disconnect"));
    EXPECT_TRUE(SocketDisconnect::EndsWithoutReconnection("io client disconnect"));
    for (const char* reason : {"transport close", "transport error", "ping timeout", "parse error"})
        EXPECT_FALSE(SocketDisconnect::EndsWithoutReconnection(reason)) << reason;
}

// Listens on the keys that Post can raise and keeps the type of each event in the order of
// arrival.
class SocketGlobalEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* key : kKeys) Ostrel::Events::EventDispatcher::AddListener(key, callback_);
    }
    void TearDown() override {
        // The callback captures this and the dispatcher is not owned by the fixture, so a listener
        // left behind could call into a test object that is gone.
        for (const char* key : kKeys) Ostrel::Events::EventDispatcher::RemoveListener(key, callback_);
    }

    // An event posted under a key that is not listed here would go unnoticed, so a new global text
    // needs its key added.
    static constexpr const char* kKeys[] = {"NEWS_CHANGED",          "NAV_CHANGED",    "EVENT_GAME_LIST_CHANGE",
                                            "LOYALTY_TIERS_CHANGED", "OFFERS_CHANGED", "SALE_STARTED"};
    std::vector<std::string> posted_;
    Ostrel::Events::Callback callback_{[this](const Ostrel::Events::IEvent& e) { posted_.push_back(e.GetEventType()); }};
};

TEST_F(SocketGlobalEventsTest, EachTextPostsItsEventAndOnlyExactTextsCount) {
    // Two texts share NAV_CHANGED. The near misses, a capital letter and a trailing space, show
    // that texts are neither trimmed nor folded to one case.
    const struct {
        std::string text;
        std::string key; // "" for none
    } cases[] = {
        {"newsChanged", "NEWS_CHANGED"},
        {"gameListChange", "NAV_CHANGED"},
        {"navigationChange", "NAV_CHANGED"},
        {"eventGameListChange", "EVENT_GAME_LIST_CHANGE"},
        {"loyaltyTiersChanged", "LOYALTY_TIERS_CHANGED"},
        {"offersChanged", "OFFERS_CHANGED"},
        {"saleStarted", "SALE_STARTED"},
        {"SaleStarted", ""},
        {"saleStarted ", ""},
        {"", ""},
        {"balance", ""},
    };
    for (const auto& c : cases) {
        // Cleared so that each case is judged by itself.
        posted_.clear();
        EXPECT_EQ(SocketGlobalEvents::Post(c.text), !c.key.empty()) << c.text;
        // Read straight after Post, so the event has to be delivered before Post returns.
        // Comparing the whole list also catches an event posted twice or under a second key.
        EXPECT_EQ(posted_, c.key.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.key}) << c.text;
    }
}

} // namespace
} // namespace Morrowgate::KestroCasino
