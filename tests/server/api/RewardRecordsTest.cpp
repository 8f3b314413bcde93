// Records of the vault, campaign, rewarded-video, bonus, wheel, challenge and loyalty families.
#include <gtest/gtest.h>

#include <algorithm>

#include "server/api/CampaignAPI.h"
#include "server/api/DailyBonusAPI.h"
#include "server/api/DailyChallengeAPI.h"
#include "server/api/LoyaltyAPI.h"
#include "server/api/PiggyBankAPI.h"
#include "server/api/RecordCase.h"
#include "server/api/RewardAdAPI.h"
#include "server/api/SecondaryBonusAPI.h"
#include "server/api/SpinWheelAPI.h"

using namespace Ostrel::GameHub;
using TestSupport::Fixed;
using TestSupport::RecordCase;
using Ostrel::Json::Read;

namespace {

// Names each case after its record, giving test names that end in "/PiggyBankRequest" and the
// like. GoogleTest needs these names to be unique within a suite and free of spaces and
// punctuation, so the first argument of RecordCase::Of must be too.
auto CaseName = [](const auto& info) { return info.param.name; };

// Declares a suite class and its single test, but no cases: those come from the
// INSTANTIATE_TEST_SUITE_P that follows each use and must name the same suite. A separate class
// per family lets a test filter pick out one family.
#define RECORD_TABLE_TEST(Suite)                                                                                       \
    class Suite : public ::testing::TestWithParam<RecordCase> {};                                                      \
    TEST_P(Suite, WritesTheWireNamesOfItsTable) { TestSupport::CheckRecord(GetParam()); }

// Rows must stand in the order in which the record declares its members, because both the declared
// list and the written keys are compared in sequence. The camel-case rule lowers the leading
// capital and does not look for words, so Userid gives "userid", not "userId".
RECORD_TABLE_TEST(PiggyBankRecordsTest)
INSTANTIATE_TEST_SUITE_P(Records, PiggyBankRecordsTest, ::testing::Values(
    RecordCase::Of<GameService::PiggyBankAPI::PiggyBankRequest>("PiggyBankRequest", {{"Userid", "userid"}, {"Store", "store"}}),
    RecordCase::Of<GameService::PiggyBankAPI::PiggyBankResponse>("PiggyBankResponse",
        {{"Eligible", "eligible"}, {"MinimumLevel", "minimumLevel"}, {"MaximumCredits", "maximumCredits"},
         {"PiggyBankBalance", "piggyBankBalance"}, {"Name", "name"}, {"Cohort", "cohort"}, {"TierRank", "tierRank"},
         {"Sku", "sku"}, {"Price", "price"}, {"Sale", "sale"}, {"ErrorCode", "errorCode"}, {"ErrorMsg", "errorMsg"}})),
    CaseName);

using Campaign = GameService::CampaignAPI;
// The member campaign is marked Fixed although the camel-case rule would give the same name: the
// record declares the name explicitly and the flag is part of the comparison. In the nested record
// _id is a plain row, since the rule leaves a name that starts with an underscore unchanged.
RECORD_TABLE_TEST(CampaignRecordsTest)
INSTANTIATE_TEST_SUITE_P(Records, CampaignRecordsTest, ::testing::Values(
    RecordCase::Of<Campaign::ClaimCampaignRequest>("ClaimCampaignRequest",
        {{"campaignId", "campaignId"}, {"hash", "hash"}, {"platform", "platform"}}),
    RecordCase::Of<Campaign::ClaimCampaignResponse>("ClaimCampaignResponse",
        {Fixed("campaign", "campaign"), {"message", "message"}}),
    RecordCase::Of<Campaign::ClaimCampaignResponse::Campaign>("Campaign",
        {{"_id", "_id"}, {"textId", "textId"}, {"numCoins", "numCoins"}, {"loyaltyPoints", "loyaltyPoints"},
         {"boosters", "boosters"}, {"name", "name"}, {"description", "description"}, {"picUrl", "picUrl"},
         {"redeemFrequencyTimes", "redeemFrequencyTimes"}, {"redeemFrequencyPeriod", "redeemFrequencyPeriod"},
         {"userMessage", "userMessage"}, {"userErrorMessage", "userErrorMessage"}, {"sendDate", "sendDate"},
         {"createdAt", "createdAt"}, {"expirationDate", "expirationDate"}, {"isEmail", "isEmail"},
         {"isPush", "isPush"}, {"isFacebook", "isFacebook"}, {"isActive", "isActive"}, {"isDeleted", "isDeleted"}})),
    CaseName);

// No row is Fixed here, so the camel-case rule alone accounts for the three wire names.
RECORD_TABLE_TEST(RewardAdRecordsTest)
INSTANTIATE_TEST_SUITE_P(Records, RewardAdRecordsTest, ::testing::Values(
    RecordCase::Of<GameService::RewardAdAPI::RewardAdRequest>("RewardAdRequest",
        {{"Hash", "hash"}, {"Amount", "amount"}, {"Name", "name"}})),
    CaseName);

using Daily = GameService::DailyBonusAPI;
// Abbreviated wire names have to be declared: by the rule Amount would become "amount", not "amt",
// and Number would become "number", not "n". The member consDaysLoyaltyPoints already starts in
// lower case and passes through the rule unchanged, so it needs no Fixed beside its capitalised
// neighbours.
RECORD_TABLE_TEST(DailyBonusRecordsTest)
INSTANTIATE_TEST_SUITE_P(Records, DailyBonusRecordsTest, ::testing::Values(
    RecordCase::Of<Daily::DailyBonusRequest>("DailyBonusRequest", {{"Hash", "hash"}, {"NumFriends", "numFriends"}, {"Type", "type"}}),
    RecordCase::Of<Daily::DailyBonusResponse>("DailyBonusResponse",
        {{"WheelSetup", "wheelSetup"}, {"ReturnBonuses", "returnBonuses"}, {"LoyaltySettings", "loyaltySettings"},
         {"SpinAmount", "spinAmount"}, {"SpinSlice", "spinSlice"}, {"ReturnBonus", "returnBonus"},
         {"LoyaltyReturnBonus", "loyaltyReturnBonus"}, {"Total", "total"}}),
    RecordCase::Of<Daily::WheelSetup>("WheelSetup", {Fixed("Amount", "amt"), Fixed("Number", "n")}),
    RecordCase::Of<Daily::ReturnBonuses>("ReturnBonuses", {Fixed("Id", "_id"), {"Name", "name"}, {"Bonuses", "bonuses"}}),
    RecordCase::Of<Daily::LoyaltySettings>("LoyaltySettings",
        {Fixed("Id", "_id"), {"consDaysLoyaltyPoints", "consDaysLoyaltyPoints"}, {"Name", "name"}}),
    RecordCase::Of<Daily::ConsDaysLoyaltyPoints>("ConsDaysLoyaltyPoints",
        {{"Active", "active"}, {"ConsecutiveDays", "consecutiveDays"}, {"LoyaltyPoints", "loyaltyPoints"}})),
    CaseName);

using Wheel = GameService::SpinWheelAPI;
// Info shares "amt" and "n" with the daily bonus WheelSetup, but here "n" belongs to a member
// called Value, and minFriends is added. The two setup lists use underscores, which the camel-case
// rule does not produce, so both are Fixed.
RECORD_TABLE_TEST(SpinWheelRecordsTest)
INSTANTIATE_TEST_SUITE_P(Records, SpinWheelRecordsTest, ::testing::Values(
    RecordCase::Of<Wheel::SpinWheelRequest>("SpinWheelRequest", {{"Hash", "hash"}, {"NumFriends", "numFriends"}, {"Type", "type"}}),
    RecordCase::Of<Wheel::SpinWheelResponse>("SpinWheelResponse",
        {{"SpinAmount", "spinAmount"}, {"Multiplier", "multiplier"}, {"SpinSlice", "spinSlice"},
         {"MultiplierSlice", "multiplierSlice"}, {"ReturnBonus", "returnBonus"}, {"MultiFactor", "multiFactor"},
         {"OneDay", "oneDay"}, {"MaxBonus", "maxBonus"}, {"Total", "total"}}),
    RecordCase::Of<Wheel::SetupWheelResponse>("SetupWheelResponse",
        {Fixed("DailyBonusWheelSetup", "dailybonus_wheel_setup"), Fixed("DailyBonusMultSetup", "dailybonus_multi_setup")}),
    RecordCase::Of<Wheel::SetupWheelResponse::Info>("Info",
        {Fixed("Amount", "amt"), Fixed("Value", "n"), {"MinFriends", "minFriends"}})),
    CaseName);

using Secondary = GameService::SecondaryBonusAPI;
// The tables compare names and order, not member types. That Coins holds text although it looks
// like a number shows only in the read test further down.
RECORD_TABLE_TEST(SecondaryBonusRecordsTest)
INSTANTIATE_TEST_SUITE_P(Records, SecondaryBonusRecordsTest, ::testing::Values(
    RecordCase::Of<Secondary::SecondaryRequest>("SecondaryRequest", {{"Hash", "hash"}}),
    RecordCase::Of<Secondary::SecondaryBonusTimeResponse>("SecondaryBonusTimeResponse",
        {{"NextBonus", "nextBonus"}, {"Now", "now"}, {"Hours", "hours"}, {"Minutes", "minutes"}}),
    RecordCase::Of<Secondary::ClaimSecondaryBonusResponse>("ClaimSecondaryBonusResponse",
        {{"Coins", "coins"}, {"NextBonus", "nextBonus"}})),
    CaseName);

using Loyalty = GameService::LoyaltyAPI;
// These members are already in camel case, so member and wire name agree in each row. The table
// still catches a renamed, added, dropped or reordered member. LoyaltyTiersResponse, the list of
// tiers, is covered by the ordering test instead.
RECORD_TABLE_TEST(LoyaltyRecordsTest)
INSTANTIATE_TEST_SUITE_P(Records, LoyaltyRecordsTest, ::testing::Values(
    RecordCase::Of<Loyalty::LoyaltyInfoRequest>("LoyaltyInfoRequest", {{"hash", "hash"}}),
    RecordCase::Of<Loyalty::LoyaltyResponse>("LoyaltyResponse",
        {{"loyaltyActive", "loyaltyActive"}, {"points", "points"}, {"loyaltyTierId", "loyaltyTierId"},
         {"loyaltyTierName", "loyaltyTierName"}, {"loyaltyTierIcon", "loyaltyTierIcon"}, {"rewards", "rewards"}}),
    RecordCase::Of<Loyalty::LoyaltyReward>("LoyaltyReward",
        {{"loyaltyReward", "loyaltyReward"}, {"title", "title"}, {"rewardValue", "rewardValue"}, {"icon", "icon"}}),
    RecordCase::Of<Loyalty::RewardValue>("RewardValue", {{"title", "title"}, {"value", "value"}}),
    RecordCase::Of<Loyalty::LoyaltyTier>("LoyaltyTier",
        {{"id", "id"}, {"loyaltyPoints", "loyaltyPoints"}, {"name", "name"}, {"icon", "icon"},
         {"rewards", "rewards"}, {"active", "active"}})),
    CaseName);

using Challenge = GameService::DailyChallengeAPI;
// Only the leading capital is lowered, so ChallengeID becomes "challengeID" and keeps its capital
// D. Id in the progress response is Fixed because the wire calls it "_id", while UserID and HostID
// beside it follow the rule.
RECORD_TABLE_TEST(DailyChallengeRecordsTest)
INSTANTIATE_TEST_SUITE_P(Records, DailyChallengeRecordsTest, ::testing::Values(
    RecordCase::Of<Challenge::DailyChallengeResponse>("DailyChallengeResponse",
        {{"ChallengeID", "challengeID"}, {"HostID", "hostID"}, {"EndDate", "endDate"}, {"Objectives", "objectives"},
         {"Rewards", "rewards"}, {"Cohort", "cohort"}, {"ErrorCode", "errorCode"}, {"Message", "message"},
         {"MinLevel", "minLevel"}, {"Buffer", "buffer"}, {"Status", "status"}}),
    RecordCase::Of<Challenge::DailyChallengeObjective>("DailyChallengeObjective",
        {{"Name", "name"}, {"Description", "description"}, {"Type", "type"}, {"GameType", "gameType"},
         {"ObjectiveType", "objectiveType"}, {"Game", "game"}, {"Amount", "amount"}, {"Points", "points"},
         {"Difficulty", "difficulty"}}),
    RecordCase::Of<Challenge::DailyChallengeReward>("DailyChallengeReward", {{"Name", "name"}, {"Item", "item"}, {"Amount", "amount"}}),
    RecordCase::Of<Challenge::DailyChallengeProgressResponse>("DailyChallengeProgressResponse",
        {Fixed("Id", "_id"), {"UserID", "userID"}, {"HostID", "hostID"}, {"ChallengeID", "challengeID"},
         {"EndDate", "endDate"}, {"Objectives", "objectives"}, {"Claimed", "claimed"}, {"ErrorCode", "errorCode"},
         {"Message", "message"}, {"Status", "status"}}),
    RecordCase::Of<Challenge::DailyChallengeProgressObjective>("DailyChallengeProgressObjective",
        {{"Name", "name"}, {"Amount", "amount"}, {"Completed", "completed"}}),
    RecordCase::Of<Challenge::DailyChallengeEventRequest>("DailyChallengeEventRequest",
        {{"UserHash", "userHash"}, {"Events", "events"}}),
    RecordCase::Of<Challenge::DailyChallengeEvents>("DailyChallengeEvents", {{"Name", "name"}, {"Amount", "amount"}})),
    CaseName);

// Covers the reading side, which is more lenient than the writing side checked by the tables:
// names match in any letter case, unknown members are skipped, and missing ones leave the record's
// member at its default.
TEST(RewardRecordsReadTest, RepliesReadWithOtherCasesUnknownAndMissingMembers) {
    // "piggybankbalance" and "errormsg" differ from the table's spelling only in case and must
    // still arrive. "x" matches no member and must not make the read fail.
    auto vault = Read<GameService::PiggyBankAPI::PiggyBankResponse>(
        R"({"ELIGIBLE": true, "piggybankbalance": 900, "price": 2.5, "errorCode": 4, "errormsg": "closed", "x": 1})");
    EXPECT_TRUE(vault.Eligible);
    EXPECT_EQ(vault.PiggyBankBalance, 900);
    EXPECT_FLOAT_EQ(vault.Price, 2.5f);
    EXPECT_EQ(vault.ErrorCode, 4);
    EXPECT_EQ(vault.ErrorMsg, "closed");
    // The reply has no sku, so the member must stay unset.
    EXPECT_FALSE(vault.Sku);

    // "_ID" has to find the member _id inside the nested record, so case is ignored below the top
    // level too. The unknown "junk" holds an object, which must be skipped whole.
    auto claim = Read<Campaign::ClaimCampaignResponse>(
        R"({"Campaign": {"_ID": "c1", "NumCoins": 5000, "boosters": ["b1"], "isActive": true, "junk": {}}, "message": "ok"})");
    // Stops the test here if the nested record is absent, because the lines below read through the
    // optional.
    ASSERT_TRUE(claim.campaign);
    EXPECT_EQ(claim.campaign->_id, "c1");
    EXPECT_EQ(claim.campaign->numCoins, 5000);
    EXPECT_EQ(claim.campaign->boosters, (std::vector<std::string>{"b1"}));
    EXPECT_TRUE(claim.campaign->isActive);
    // isDeleted is missing from the reply, while isActive beside it was sent as true.
    EXPECT_FALSE(claim.campaign->isDeleted);
    EXPECT_EQ(claim.message, "ok");

    // Goes three levels down: the response holds loyaltySettings, which holds a list of
    // consDaysLoyaltyPoints records. returnBonuses is a single object despite its plural name, and
    // the list is the bonuses member inside it.
    auto bonus = Read<Daily::DailyBonusResponse>(
        R"({"wheelsetup": [{"AMT": 100, "n": 2}], "returnBonuses": {"_id": "r", "bonuses": [1, 2, 3]},
            "loyaltySettings": {"consDaysLoyaltyPoints": [{"active": true, "consecutiveDays": 3, "loyaltyPoints": 9}]},
            "total": 700, "other": "x"})");
    ASSERT_TRUE(bonus.WheelSetup);
    EXPECT_EQ(bonus.WheelSetup->at(0).Amount, 100);
    EXPECT_EQ(bonus.WheelSetup->at(0).Number, 2);
    EXPECT_EQ(bonus.ReturnBonuses->Bonuses, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(bonus.LoyaltySettings->consDaysLoyaltyPoints->at(0).LoyaltyPoints, 9);
    EXPECT_EQ(bonus.Total, 700);
    // spinAmount was not sent; a plain number then reads as 0, so a caller cannot tell it from a
    // sent zero.
    EXPECT_EQ(bonus.SpinAmount, 0);

    // Declared wire names ignore case just as derived ones do: "DAILYBONUS_WHEEL_SETUP" fills the
    // member declared as "dailybonus_wheel_setup", and "N" fills Value.
    auto setup = Read<Wheel::SetupWheelResponse>(
        R"({"DAILYBONUS_WHEEL_SETUP": [{"AMT": 50, "N": 1, "minFriends": 2}], "dailybonus_multi_setup": []})");
    ASSERT_TRUE(setup.DailyBonusWheelSetup);
    EXPECT_EQ(setup.DailyBonusWheelSetup->at(0).Amount, 50) << "amt in capitals still fills Amount";
    EXPECT_EQ(setup.DailyBonusWheelSetup->at(0).Value, 1);
    EXPECT_EQ(setup.DailyBonusWheelSetup->at(0).MinFriends, 2);

    auto claimed = Read<Secondary::ClaimSecondaryBonusResponse>(R"({"coins": 2500, "NextBonus": "soon"})");
    EXPECT_EQ(claimed.Coins, "2500") << "a number carried as text";
    EXPECT_EQ(claimed.NextBonus, "soon");

    // The reply spells it "userId" while the record writes "userID"; ignoring case on reading is
    // what joins the two.
    auto progress = Read<Challenge::DailyChallengeProgressResponse>(
        R"({"_id": "p", "userId": "u", "objectives": [{"name": "spin", "amount": 3, "completed": true}], "claimed": true})");
    EXPECT_EQ(progress.Id, "p");
    EXPECT_EQ(progress.UserID, "u");
    EXPECT_TRUE(progress.Objectives->at(0).Completed);
    EXPECT_TRUE(progress.Claimed);
    EXPECT_FALSE(progress.Message);
}

// Tiers order by loyaltyPoints alone. The reply lists 500, 0, 100, so the sort has to move the
// tiers to reach 0, 100, 500.
TEST(LoyaltyRecordsOrderTest, TiersSortByThresholdAndTiesAreEquivalent) {
    Loyalty::LoyaltyTiersResponse tiers;
    // The tiers are read as a plain vector and then appended one at a time to the response type,
    // whose own ToString is needed below.
    for (auto tier : Read<std::vector<Loyalty::LoyaltyTier>>(
             R"([{"id": "gold", "loyaltyPoints": 500}, {"id": "bronze", "LoyaltyPoints": 0}, {"id": "silver", "loyaltyPoints": 100}])"))
        tiers.push_back(tier);
    std::sort(tiers.begin(), tiers.end());
    EXPECT_EQ(tiers[0].id, "bronze");
    EXPECT_EQ(tiers[1].id, "silver");
    EXPECT_EQ(tiers[2].id, "gold");
    // Each threshold is preceded by a line break, so the text starts with one and does not end
    // with one.
    EXPECT_EQ(tiers.ToString(), "\n0\n100\n500");

    // The two tiers differ in id but share the threshold 100. They count as equivalent in order,
    // not as the same tier, and std::sort may leave such a pair either way round.
    Loyalty::LoyaltyTier a, b;
    a.id = "a";
    b.id = "b";
    a.loyaltyPoints = b.loyaltyPoints = 100;
    EXPECT_TRUE(std::is_eq(a <=> b));
    // Neither may come before the other; std::sort relies on this strict ordering, and a
    // comparison that put both first would break its precondition.
    EXPECT_FALSE(a < b || b < a);
}

TEST(LoyaltyRecordsTextTest, TextFormsForTheLog) {
    // The first reward has two values and the second has none, which covers both forms of the
    // value line.
    auto info = Read<Loyalty::LoyaltyResponse>(
        R"({"points": 250, "loyaltyTierId": "t2", "loyaltyTierName": "Silver",
            "rewards": [{"loyaltyReward": "bonus", "title": "Store bonus", "rewardValue": [{"value": "10%"}, {"value": "x"}], "icon": "i"},
                        {"loyaltyReward": "wheel", "title": "Wheel", "icon": "w"}]})");
    // Parts come in the order reward, title, value, icon, each closed by a line break. Of the
    // values "10%" and "x" only the first is shown.
    EXPECT_EQ(info.rewards->at(0).ToString(), "bonus\nStore bonus\n10%\ni\n");
    EXPECT_EQ(info.rewards->at(1).ToString(), "wheel\nWheel\nw\n") << "no value line without values";
    // The reward texts are joined directly after the label, as each already ends in a line break.
    // The last reward's break therefore also ends the whole text.
    EXPECT_EQ(info.ToString(),
              "points: 250\nloyaltyTierId: t2\nloyaltyTierName: Silver\nrewards: bonus\nStore bonus\n10%\ni\nwheel\nWheel\nw\n");
    // Without a reward list the label disappears too, together with the line break before it, so
    // the text ends at the tier name.
    info.rewards.reset();
    EXPECT_EQ(info.ToString(), "points: 250\nloyaltyTierId: t2\nloyaltyTierName: Silver");
}

} // namespace
