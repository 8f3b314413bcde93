// Records of the configuration, key-value store and privacy families.
#include <gtest/gtest.h>

#include "server/api/ConfigAPI.h"
#include "server/api/GDPRAPI.h"
#include "server/api/KeyValueStoreAPI.h"
#include "server/api/RecordCase.h"

using namespace Ostrel::GameHub;
using TestSupport::Fixed;
using TestSupport::RecordCase;
using Config = GameService::ConfigAPI;
using KV = GameService::KeyValueStoreAPI;
using GDPR = GameService::GDPRAPI;

namespace {

// The class adds nothing to its base; it gives the configuration records a suite name of their own
// to which the cases below are attached.
class ConfigRecordsTest : public ::testing::TestWithParam<RecordCase> {};
TEST_P(ConfigRecordsTest, WritesTheWireNamesOfItsTable) { TestSupport::CheckRecord(GetParam()); }
// The underscored paging names cannot come from the camel-case rule, which would turn PerPage into
// "perPage", so they are Fixed. Pagination is checked as a record by itself: the response's table
// has groups as its one member.
INSTANTIATE_TEST_SUITE_P(Records, ConfigRecordsTest, ::testing::Values(
    RecordCase::Of<Config::ConfigGroup>("ConfigGroup", {Fixed("Id", "_id"), {"Name", "name"}, {"Data", "data"}}),
    RecordCase::Of<Config::KeyValue>("KeyValue", {{"Key", "key"}, {"Value", "value"}}),
    RecordCase::Of<Config::GroupSearchResponse>("GroupSearchResponse", {{"Groups", "groups"}}),
    RecordCase::Of<Config::GroupSearchResponse::Pagination>("Pagination",
        {{"Page", "page"}, Fixed("PerPage", "per_page"), Fixed("PageCount", "page_count"),
         Fixed("TotalCount", "total_count")})),
    [](const auto& info) { return info.param.name; });

// This KeyValue is a different type from the configuration one and has Public as a third member.
// Both cases may be called "KeyValue" because case names need to be unique only within a suite.
class KeyValueStoreRecordsTest : public ::testing::TestWithParam<RecordCase> {};
TEST_P(KeyValueStoreRecordsTest, WritesTheWireNamesOfItsTable) { TestSupport::CheckRecord(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Records, KeyValueStoreRecordsTest, ::testing::Values(
    RecordCase::Of<KV::KeyValue>("KeyValue", {{"Key", "key"}, {"Value", "value"}, {"Public", "public"}}),
    RecordCase::Of<KV::UserData>("UserData", {{"Key", "key"}, {"Value", "value"}, {"Public", "public"}, {"Hash", "hash"}}),
    RecordCase::Of<KV::UserDataRequest>("UserDataRequest", {{"Hash", "hash"}, {"Key", "key"}}),
    RecordCase::Of<KV::UserDataResponse>("UserDataResponse", {{"Msg", "msg"}, {"Value", "value"}, {"Public", "public"}}),
    RecordCase::Of<KV::SetUserDataResponse>("SetUserDataResponse", {{"Msg", "msg"}}),
    RecordCase::Of<KV::AllUserDataResponse>("AllUserDataResponse", {{"Msg", "msg"}, {"Values", "values"}})),
    [](const auto& info) { return info.param.name; });

// Filling gives values to absent optionals but adds nothing to a list, so the consents of
// GetUserConsentResponse are still empty when written. The table expects the key all the same: an
// empty list is written, not left out.
class GDPRRecordsTest : public ::testing::TestWithParam<RecordCase> {};
TEST_P(GDPRRecordsTest, WritesTheWireNamesOfItsTable) { TestSupport::CheckRecord(GetParam()); }
INSTANTIATE_TEST_SUITE_P(Records, GDPRRecordsTest, ::testing::Values(
    RecordCase::Of<GDPR::Consent>("Consent", {{"Timestamp", "timestamp"}, {"ConsentType", "consentType"}, {"Answer", "answer"}}),
    RecordCase::Of<GDPR::GetUserConsentRequest>("GetUserConsentRequest", {{"Hash", "hash"}}),
    RecordCase::Of<GDPR::GetUserConsentResponse>("GetUserConsentResponse", {{"consents", "consents"}}),
    RecordCase::Of<GDPR::SetUserConsentRequest>("SetUserConsentRequest", {{"Hash", "hash"}, {"consents", "consents"}}),
    RecordCase::Of<GDPR::SetUserConsentResponse>("SetUserConsentResponse", {{"message", "message"}})),
    [](const auto& info) { return info.param.name; });

TEST(SettingsRecordsReadTest, ConfigurationGroupsReadWithOtherCasesAndUnknownMembers) {
    // The reply is a bare array, read straight into a vector of groups. "version" and "kind" are
    // unknown at two different depths and must be ignored at both.
    auto groups = Ostrel::Json::Read<std::vector<Config::ConfigGroup>>(R"([
        {"_ID": "1", "NAME": "vault", "data": [{"KEY": "enabled", "Value": "true", "kind": "flag"}], "version": 3},
        {"name": "empty"}])");
    // Guards the indexing below; a wrong count ends the test here.
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].Id, "1");
    EXPECT_EQ(groups[0].Name, "vault");
    ASSERT_TRUE(groups[0].Data);
    ASSERT_EQ(groups[0].Data->size(), 1u);
    EXPECT_EQ(groups[0].Data->at(0).Key, "enabled");
    EXPECT_EQ(groups[0].Data->at(0).Value, "true");
    // The second group sent only a name, so its other members must be unset, not filled with empty
    // values.
    EXPECT_FALSE(groups[1].Id);
    EXPECT_FALSE(groups[1].Data);
}

TEST(SettingsRecordsReadTest, AllUserDataKeepsAnswerOrderAndReadsNumbersAsText) {
    auto all = Ostrel::Json::Read<KV::AllUserDataResponse>(R"({"msg": "ok", "VALUES": [
        {"key": "data.tutorial", "value": "1", "PUBLIC": true}, {"Key": "rounds.played.total", "value": 42},
        {"key": "settings.audio", "other": 1}]})");
    ASSERT_TRUE(all.Values);
    ASSERT_EQ(all.Values->size(), 3u);
    EXPECT_EQ(all.Values->at(0).Key, "data.tutorial");
    EXPECT_TRUE(all.Values->at(0).Public);
    // The reply carries 42 without quotes, and the text member must receive its digits.
    EXPECT_EQ(all.Values->at(1).Value, "42");
    // A missing flag reads as false, the same as one sent as false.
    EXPECT_FALSE(all.Values->at(1).Public);
    // The third entry has no "value", and the unknown "other" must not end up in its place.
    EXPECT_FALSE(all.Values->at(2).Value);

    auto one = Ostrel::Json::Read<KV::UserDataResponse>(R"({"Msg": "ok", "value": "5", "Public": false})");
    EXPECT_EQ(one.Value, "5");
}

TEST(SettingsRecordsReadTest, ConsentsListIsEmptyWhenTheReplyLacksIt) {
    // The list is a plain vector, not an optional, so a reply without it gives zero entries and
    // callers can loop over it without a check.
    EXPECT_TRUE(Ostrel::Json::Read<GDPR::GetUserConsentResponse>(R"({"msg": "ok"})").consents.empty());
    auto reply = Ostrel::Json::Read<GDPR::GetUserConsentResponse>(
        R"({"Consents": [{"TIMESTAMP": "2024-05-01T12:00:00Z", "consentType": "email", "answer": true, "by": "x"}]})");
    ASSERT_EQ(reply.consents.size(), 1u);
    EXPECT_EQ(reply.consents[0].Timestamp, "2024-05-01T12:00:00Z");
    EXPECT_EQ(reply.consents[0].ConsentType, "email");
    EXPECT_TRUE(reply.consents[0].Answer);
}

TEST(SettingsRecordsReadTest, ConsentMadeFromAUtcInstantTravelsAsIsoTextWithZ) {
    using namespace std::chrono;
    // sys_days counts days in UTC, so adding 12 hours gives noon UTC whatever time zone the test
    // machine uses.
    auto noon = sys_days{year{2024} / May / 1} + hours{12};
    GDPR::SetUserConsentRequest request{"h", {GDPR::Consent(noon, "email", true)}};
    // Compares the whole text, which pins the member order as well as the timestamp form.
    EXPECT_EQ(Ostrel::Json::Write(request),
              R"({"hash":"h","consents":[{"timestamp":"2024-05-01T12:00:00Z","consentType":"email","answer":true}]})");
    // A fraction appears only when there is one, and without trailing zeros: 250 ms gives ".25",
    // while the whole second above has no decimal point.
    EXPECT_EQ(GDPR::Consent::TimestampText(noon + milliseconds{250}), "2024-05-01T12:00:00.25Z");
}

} // namespace
