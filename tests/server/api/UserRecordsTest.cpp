/*
 * Checks how the user records turn into JSON and back, without a server. A parameterised table
 * hands each record type to CheckRecord together with its wire names. The read tests then pass
 * literal replies through Ostrel::Json::Read and cover letter case, unknown and missing members,
 * nested lists and values of the wrong kind. The tests share only constants, so their order does
 * not matter.
 */
#include <gtest/gtest.h>

#include "server/api/UserAPI.h"
#include "server/api/RecordCase.h"

using namespace Ostrel::GameHub;
using API = GameService::UserAPI;
using TestSupport::Fixed;
using TestSupport::RecordCase;

namespace {

// Holds no state of its own. Each RecordCase becomes a separate test, so a failure points to one
// record type.
class UserRecordsTest : public ::testing::TestWithParam<RecordCase> {};

TEST_P(UserRecordsTest, WritesTheWireNamesOfItsTable) { TestSupport::CheckRecord(GetParam()); }

// Take wire names from this table instead of deriving them from the member name, because close
// spellings differ: UserId is "userid" in AuthResponse but "userId" in FacebookInfo, and UserID is
// "userID" in FbAuthRequest. AuthRequest is built by a function because it is constructed with an
// argument, here an empty one. The two gift records have empty tables: they write no members. The
// names also serve as test name suffixes, so they must be unique.
INSTANTIATE_TEST_SUITE_P(Records, UserRecordsTest, ::testing::Values(
    RecordCase::Of<API::AuthRequest>("AuthRequest",
        {{"Facebook", "facebook"}, {"DeviceDesc", "deviceDesc"}, {"LeaderboardEnabled", "leaderboardEnabled"},
         {"userID", "userID"}, {"Platform", "platform"}, {"Apple", "apple"}},
        [] { return API::AuthRequest(std::nullopt); }),
    RecordCase::Of<API::AuthRequest::FacebookInfo>("FacebookInfo",
        {{"AccessToken", "accessToken"}, {"ExpiresIn", "expiresIn"}, {"SignedRequest", "signedRequest"},
         {"UserId", "userId"}}),
    RecordCase::Of<API::AuthRequest::AppleInfo>("AppleInfo",
        {{"displayName", "displayName"}, {"email", "email"}, {"idToken", "idToken"}, {"userId", "userId"}}),
    RecordCase::Of<API::DeviceInformation>("DeviceInformation",
        {Fixed("DeviceId", "deviceID"), {"Os", "os"}, {"DeviceModel", "deviceModel"},
         {"Manufacturer", "manufacturer"}}),
    RecordCase::Of<API::DeviceInformation::DeviceIdentifier>("DeviceIdentifier", {{"Type", "type"}, {"Id", "id"}}),
    RecordCase::Of<API::AuthResponse>("AuthResponse",
        {{"Username", "username"}, {"Hmac", "hmac"}, {"Hmacext", "hmacext"}, Fixed("UserId", "userid"),
         {"Token", "token"}, {"ErrorCode", "errorCode"}, {"Msg", "msg"}}),
    RecordCase::Of<API::FbAuthRequest>("FbAuthRequest",
        {{"AccessToken", "accessToken"}, {"ExpiresIn", "expiresIn"}, {"SignedRequest", "signedRequest"},
         {"UserID", "userID"}}),
    RecordCase::Of<API::UserInfoResponse>("UserInfoResponse", {{"Msg", "msg"}, {"User", "user"}}),
    RecordCase::Of<API::UserInfo>("UserInfo",
        {{"ID", "id"}, {"Username", "username"}, {"FirstName", "firstName"}, {"LastName", "lastName"},
         {"CreateAt", "createAt"}, {"Birthday", "birthday"}, {"ActiveTournament", "activeTournament"},
         {"Coins", "coins"}, {"ConsDays", "consDays"}, {"CurrentCohorts", "currentCohorts"},
         {"NumOfSessions", "numOfSessions"}, {"AvatarUrl", "avatarUrl"}, {"FbAvatarUrl", "fbAvatarUrl"},
         {"LoyaltyPoints", "loyaltyPoints"}, {"Tickets", "tickets"}, {"FbId", "fbId"}, {"Disable", "disable"},
         {"FBUser", "fbUser"}, {"Paying", "paying"}, {"Devices", "devices"}, {"XpLevelStart", "xpLevelStart"},
         {"XpLevelEnd", "xpLevelEnd"}, {"Xp", "xp"}, {"XpLevel", "xpLevel"}, {"CsNote", "csNote"},
         {"GameStats", "gameStats"}, {"LoyaltyTierId", "loyaltyTierId"}, Fixed("Gifts", "gifts"),
         {"TierStartDate", "tierStartDate"}, {"Email", "email"}, {"TotalPurchase", "totalPurchase"},
         {"PiggyBankBalance", "piggyBankBalance"}, {"LastPurchaseDate", "lastPurchaseDate"},
         {"LoyaltyTier", "loyaltyTier"}, {"TimeNow", "timeNow"}, Fixed("Boosters", "boosters"),
         {"Nickname", "nickname"}, {"Banned", "banned"}, Fixed("AppleId", "appleid")}),
    RecordCase::Of<API::GameStats>("GameStats", {{"GameName", "gameName"}, {"GameId", "gameId"}, {"Count", "count"}}),
    RecordCase::Of<API::GiftsInfo>("GiftsInfo",
        {{"RedeemPeriodReset", "redeemPeriodReset"}, {"RedeemCountRemaining", "redeemCountRemaining"},
         Fixed("Sent", "sent"), Fixed("Recv", "recv")}),
    RecordCase::Of<API::SentGiftData>("SentGiftData", {}),
    RecordCase::Of<API::RecvGiftData>("RecvGiftData", {}),
    RecordCase::Of<API::LoyaltyTierInfo>("LoyaltyTierInfo",
        {Fixed("Id", "_id"), {"WheelId", "wheelId"}, {"Rank", "rank"}, {"Name", "name"},
         {"SupportPriority", "supportPriority"}, {"RequiredLoyaltyPoints", "requiredLoyaltyPoints"},
         {"CoinPackageBonusPercent", "coinPackageBonusPercent"}, {"DailyWheelMultiplier", "dailyWheelMultiplier"},
         {"MinimumDailyWheelMultiplier", "minimumDailyWheelMultiplier"},
         {"MaximumDailyWheelMultiplier", "maximumDailyWheelMultiplier"}, {"ReturnBonusPercent", "returnBonusPercent"},
         {"Gifting", "gifting"}, {"Deleted", "deleted"}}),
    RecordCase::Of<API::LoyaltyTierInfo::GiftingInfo>("GiftingInfo",
        {{"Coins", "coins"}, {"ExpireDelay", "expireDelay"}, {"SendDelay", "sendDelay"},
         {"RedeemCount", "redeemCount"}, {"RedeemPeriod", "redeemPeriod"}}),
    RecordCase::Of<API::UserInfoBooster>("UserInfoBooster",
        {{"booster", "booster"}, {"startTime", "startTime"}, {"endTime", "endTime"}}),
    RecordCase::Of<API::UpdateConsDaysRequest>("UpdateConsDaysRequest", {{"hash", "hash"}}),
    RecordCase::Of<API::UpdateConsDaysResponse>("UpdateConsDaysResponse", {{"msg", "msg"}}),
    RecordCase::Of<API::AdvertIdRequest>("AdvertIdRequest",
        {{"userId", "userId"}, {"hash", "hash"}, {"advertId", "advertId"}}),
    RecordCase::Of<API::AdvertIdResponse>("AdvertIdResponse", {{"Msg", "msg"}}),
    RecordCase::Of<API::NicknameRequest>("NicknameRequest", {{"hash", "hash"}, {"nickname", "nickname"}}),
    RecordCase::Of<API::NicknameResponse>("NicknameResponse", {{"errorCode", "errorCode"}, {"message", "message"}}),
    RecordCase::Of<API::AvatarRequest>("AvatarRequest", {{"hash", "hash"}, {"avatarUrl", "avatarUrl"}}),
    RecordCase::Of<API::AvatarResponse>("AvatarResponse", {{"errorCode", "errorCode"}, {"message", "message"}}),
    RecordCase::Of<API::EmailRequest>("EmailRequest", {{"hash", "hash"}, {"email", "email"}}),
    RecordCase::Of<API::EmailResponse>("EmailResponse", {{"errorCode", "errorCode"}, {"message", "message"}}),
    RecordCase::Of<API::UpdateChosenLeaderboardRequest>("UpdateChosenLeaderboardRequest",
        {{"hash", "hash"}, {"leaderboardId", "leaderboardId"}}),
    RecordCase::Of<API::UpdateChosenLeaderboardResponse>("UpdateChosenLeaderboardResponse",
        {{"errorCode", "errorCode"}, {"message", "message"}})),
    [](const auto& info) { return info.param.name; });

// A profile as the server writes it: other letter cases, members the client does not know, and
// members left out.
constexpr const char* kProfileReply = R"({
  "MSG": "ok", "extra": {"nested": true},
  "user": {
    "ID": "5f1c", "UserName": "lucky", "coins": 1234567890123, "CONSDAYS": 4, "currentCohorts": ["a", "b"],
    "fbUser": true, "paying": false, "xpLevel": 12, "xp": 99, "timeNow": "2024-05-01T12:00:00.000Z",
    "devices": [{"deviceID": [{"type": "android", "id": "abc"}], "os": "Android 14", "unknownDeviceThing": 1}],
    "gameStats": {"gameName": "Reels", "GAMEID": "g1", "count": 3},
    "gifts": {"redeemCountRemaining": 2, "sent": [{"gsGiftId": "x", "coin": 5}, {}, {"fbid": "y"}],
              "recv": []},
    "loyaltyTier": {"_id": "t1", "Rank": 2, "name": "Silver", "gifting": {"coins": 100, "redeemPeriod": 7}},
    "boosters": [{"booster": {"_id": "b1", "type": "xp", "duration": 60, "active": true}, "endTime": "later"}],
    "appleid": "apple-1", "unknown": [1, 2, 3]
  }
})";

// Walks through the whole profile, from the outer reply down to records three levels deep. Each
// optional part is asserted before it is dereferenced, so a missing part ends the test with a
// clear failure instead of an invalid access.
TEST(UserRecordsReadTest, ProfileReplyFillsKnownMembersAndKeepsDefaultsForMissingOnes) {
    auto reply = Ostrel::Json::Read<API::UserInfoResponse>(kProfileReply);
    // The reply spells this key "MSG"; UserName, CONSDAYS and GAMEID further in are also matched
    // without regard to case. The "extra" object beside it matches no member and is skipped
    // without an error.
    EXPECT_EQ(reply.Msg, "ok");
    ASSERT_TRUE(reply.User);
    const auto& u = *reply.User;
    EXPECT_EQ(u.ID, "5f1c");
    EXPECT_EQ(u.Username, "lucky");
    // This amount is far above the largest 32-bit integer, about 4.29 billion, so a narrower
    // member could not hold it.
    EXPECT_EQ(u.Coins, 1234567890123);
    EXPECT_EQ(u.ConsDays, 4);
    EXPECT_EQ(u.CurrentCohorts, (std::vector<std::string>{"a", "b"}));
    EXPECT_TRUE(u.FBUser);
    EXPECT_EQ(u.XpLevel, 12);
    EXPECT_EQ(u.Xp, 99);
    EXPECT_EQ(u.TimeNow, "2024-05-01T12:00:00.000Z");
    EXPECT_EQ(u.AppleId, "apple-1");
    // From here three kinds of missing member are checked: text stays absent, a number reads as 0
    // and a flag reads as false. Code that uses the profile can therefore tell missing text from
    // empty text, but not a missing total from a total of 0.
    EXPECT_FALSE(u.Email) << "missing text stays absent";
    EXPECT_EQ(u.TotalPurchase, 0);
    EXPECT_FALSE(u.Banned);
    ASSERT_TRUE(u.Devices);
    ASSERT_EQ(u.Devices->size(), 1u);
    // A device's id is itself a list of identifiers, each with a type and an id, so the value
    // "abc" sits two lists deep.
    ASSERT_EQ(u.Devices->at(0).DeviceId.size(), 1u);
    EXPECT_EQ(u.Devices->at(0).DeviceId[0].Id, "abc");
    EXPECT_EQ(u.Devices->at(0).Os, "Android 14");
    ASSERT_TRUE(u.GameStats);
    EXPECT_EQ(u.GameStats->GameId, "g1");
    EXPECT_EQ(u.GameStats->Count, 3);
    // Also proves that the empty "recv" array counts as present: it gives an empty list, not an
    // absent one.
    ASSERT_TRUE(u.Gifts && u.Gifts->Sent && u.Gifts->Recv);
    // One of the three entries is an empty object and the others have members that the record does
    // not keep. Each still adds one element, so the count is the information that survives.
    EXPECT_EQ(u.Gifts->Sent->size(), 3u) << "three sent gifts, without content";
    EXPECT_TRUE(u.Gifts->Recv->empty());
    EXPECT_EQ(u.Gifts->RedeemCountRemaining, 2);
    ASSERT_TRUE(u.LoyaltyTier);
    EXPECT_EQ(u.LoyaltyTier->Id, "t1");
    EXPECT_EQ(u.LoyaltyTier->Rank, 2);
    // The tier's gifting part is optional in its own right, so it needs its own check after the
    // tier's.
    ASSERT_TRUE(u.LoyaltyTier->Gifting);
    EXPECT_EQ(u.LoyaltyTier->Gifting->Coins, 100);
    EXPECT_EQ(u.LoyaltyTier->Gifting->RedeemPeriod, 7);
    ASSERT_TRUE(u.Boosters);
    ASSERT_EQ(u.Boosters->size(), 1u);
    // An entry in the user's booster list wraps the booster's description and adds the times, so
    // the inner record can be absent separately.
    ASSERT_TRUE(u.Boosters->at(0).booster);
    EXPECT_EQ(u.Boosters->at(0).booster->boosterId, "b1");
    EXPECT_EQ(u.Boosters->at(0).booster->duration, 60);
    EXPECT_TRUE(u.Boosters->at(0).booster->active);
    EXPECT_EQ(u.Boosters->at(0).endTime, "later");
    // The reply gives an end time but no start time; one missing member does not disturb its
    // neighbour.
    EXPECT_FALSE(u.Boosters->at(0).startTime);

    // The copy must carry plain values as well as nested lists, hence one check of each: the
    // coins, and the three sent gifts.
    auto copy = u.Clone();
    EXPECT_EQ(copy.Coins, u.Coins);
    EXPECT_EQ(copy.Gifts->Sent->size(), 3u);
}

// The user id has the all-lowercase wire name "userid", and the reply's "USERID" must still reach
// it. The error code arrives in a body that also fills the ordinary members, so reading succeeds
// and it is left to the caller to look at the code.
TEST(UserRecordsReadTest, AuthReplyReadsTheFixedUserIdAndTheErrorCode) {
    auto reply = Ostrel::Json::Read<API::AuthResponse>(
        R"({"USERID": "u-77", "HMAC": "h", "hmacExt": "hx", "errorcode": 3, "msg": "banned", "other": null})");
    EXPECT_EQ(reply.UserId, "u-77");
    EXPECT_EQ(reply.Hmac, "h");
    EXPECT_EQ(reply.Hmacext, "hx");
    EXPECT_EQ(reply.ErrorCode, 3);
    EXPECT_EQ(reply.Msg, "banned");
    // The reply has no token, and the member stays absent. The unknown "other" member is ignored
    // even though its value is null.
    EXPECT_FALSE(reply.Token);
}

// A value of the wrong kind makes the whole read throw; it does not fall back to the default used
// for a missing member. Text in place of the coins is therefore an error, while leaving the coins
// out is not.
TEST(UserRecordsReadTest, AProfileMemberOfTheWrongKindIsAReadError) {
    EXPECT_THROW(Ostrel::Json::Read<API::UserInfoResponse>(R"({"user": {"coins": "lots"}})"), Ostrel::Json::JsonError);
    // The sent gift record keeps no members, yet each element must still be an object: the number
    // 1 is refused here, whereas the empty object in the profile above was accepted. The error
    // also comes out from two levels inside the user.
    EXPECT_THROW(Ostrel::Json::Read<API::UserInfoResponse>(R"({"user": {"gifts": {"sent": [1]}}})"),
                 Ostrel::Json::JsonError);
}

} // namespace
