/*
 * Checks the static helpers of URLHandler, which need no scene, clock or application. A table of
 * addresses goes through NormaliseDeeplink and each result is compared with the expected JSON, or
 * with no payload at all. Separate tests cover nesting that is too deep and the texts used for
 * rewards.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "lobby/router/URLHandler.h"

namespace {

struct LinkCase {
    const char* name;
    const char* address;
    // The payload as a JSON document, or "" when the link carries none.
    const char* payload;
};

// In a web link the part before the question mark counts as a piece without an equals sign and
// becomes a member with the value "0"; the object under deeplinking is then flattened in place,
// and later pairs such as utm=mail follow. Other links either give their query pairs or everything
// from the first brace on, where an address ending in }&more is refused because text follows the
// object.
const LinkCase kLinks[] = {
    {"MobileQueryBecomesTextMembers", "kestro://deeplinking?a=1&b=2", R"({"a":"1","b":"2"})"},
    {"MobileLaunch", "kestro://deeplinking?action=launchgame&name=Gold%20Rush",
     R"({"action":"launchgame","name":"Gold Rush"})"},
    // An escaped quote and comma stay inside the value they came in.
    {"MobileEscapedQuoteAddsNoMember", "kestro://deeplinking?action=popup&title=x%22%2C%22action%22%3A%22store",
     R"({"action":"popup","title":"x\",\"action\":\"store"})"},
    {"MobilePieceWithoutValueIsSkipped", "kestro://deeplinking?action=vault&stray", R"({"action":"vault"})"},
    {"MobilePlusIsABlank", "kestro://deeplinking?action=popup&body=a+b", R"({"action":"popup","body":"a b"})"},
    {"WebLinkFlattensItsJsonAndKeepsFurtherPairs",
     "https://kestro.test/open?deeplinking=%7B%22action%22%3A%22popup%22%2C%22title%22%3A%22T%22%2C%22body%22%3A%22B%22%7D"
     "&utm=mail",
     R"({"https://kestro.test/open":"0","action":"popup","title":"T","body":"B","utm":"mail"})"},
    {"WebLinkNestedLeavesUnderTheirLastSegment",
     "https://kestro.test/?deeplinking=%7B%22a%22%3A%7B%22action%22%3A%22launchgame%22%2C%22name%22%3A%22Gold%22%7D%7D",
     R"({"https://kestro.test/":"0","action":"launchgame","name":"Gold"})"},
    {"WebPieceWithoutEqualsIsZero", "https://kestro.test/?deeplinking=%7B%7D&flag",
     R"({"https://kestro.test/":"0","flag":"0"})"},
    {"WebDeeplinkingNotJson", "https://kestro.test/?deeplinking=%7Bnope", ""},
    {"WholePayloadAfterTheFirstBrace", "kestro://open/%7B%22action%22%3A%22vault%22%7D", R"({"action":"vault"})"},
    {"NoBraceNoPayload", "kestro://open/vault", ""},
    {"TrailingTextAfterTheObject", "kestro://open/%7B%22action%22%3A%22vault%22%7D%26more", ""},
    {"NotAnObject", "kestro://open/%7B%22action%22", ""},
};

class LinkNormalisationTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkNormalisationTest, GivesOneFlatObjectOfTexts) {
    const LinkCase& link = GetParam();
    const std::optional<std::string> payload = URLHandler::NormaliseDeeplink(link.address);
    if (std::string(link.payload).empty()) {
        // The streamed value is evaluated only when the expectation fails, so an empty optional is
        // not dereferenced here.
        EXPECT_FALSE(payload) << *payload;
        return;
    }
    // Stops the test before the payload is dereferenced below.
    ASSERT_TRUE(payload);
    // Member order is the address's order, so the text itself is compared.
    EXPECT_EQ(nlohmann::ordered_json::parse(*payload), nlohmann::ordered_json::parse(link.payload)) << *payload;
}

INSTANTIATE_TEST_SUITE_P(Links, LinkNormalisationTest, ::testing::ValuesIn(kLinks),
                         [](const auto& info) { return std::string(info.param.name); });

// The 300 brackets are balanced, so depth and not broken syntax is what the first address tests.
// The second sends the same nesting through the deeplinking value, since web links are read on a
// path of their own.
TEST(LinkNormalisationLimitsTest, APayloadNestedTooDeeplyIsDropped) {
    std::string deep = "kestro://open/{\"a\":" + std::string(300, '[') + std::string(300, ']') + "}";
    EXPECT_FALSE(URLHandler::NormaliseDeeplink(deep));
    std::string web = "https://kestro.test/?deeplinking=" + std::string(300, '[') + std::string(300, ']');
    EXPECT_FALSE(URLHandler::NormaliseDeeplink(web));
}

TEST(RewardTextTest, DurationsAreSingularHoursAndMinutes) {
    // 90 splits into 1 hour and a rest of 30 minutes, and 150 into 2 and 30. A rest of zero is
    // left out, as in 60, except that 0 itself still gives "0 minute". The unit stays singular for
    // every number.
    const std::pair<int, const char*> cases[] = {{45, "45 minute"}, {60, "1 hour"}, {90, "1 hour and 30 minute"},
                                                 {0, "0 minute"},   {150, "2 hour and 30 minute"}};
    for (const auto& [minutes, text] : cases) EXPECT_EQ(URLHandler::ProcessDuration(minutes), text) << minutes;
}

TEST(RewardTextTest, BoosterTypesHaveTheirNames) {
    EXPECT_EQ(URLHandler::GetBoosterTypeString("piggy_bank_bonus_contribution"), "Piggy Bank");
    EXPECT_EQ(URLHandler::GetBoosterTypeString("secondary_bonus_minus_time"), "Secondary Bonus");
    EXPECT_EQ(URLHandler::GetBoosterTypeString("xp_bonus_percent"), "Bonus XP");
    // The lookup goes from the internal key to the shown name only: a shown name passed in is as
    // unknown as a missing value.
    EXPECT_EQ(URLHandler::GetBoosterTypeString("Bonus XP"), "Unknown");
    EXPECT_EQ(URLHandler::GetBoosterTypeString(std::nullopt), "Unknown");
}

} // namespace
