#include <gtest/gtest.h>

#include <string>

#include "platform/json/OutsideJson.h"

namespace {

using Platform::Json::TryParse;

std::string Deep(std::size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

struct Refused {
    const char* name;
    std::string text;
    const char* fault; // part of the fault text
    const char* secret; // must not appear in it
};

void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

class OutsideJsonRefusalTest : public ::testing::TestWithParam<Refused> {};

TEST_P(OutsideJsonRefusalTest, RefusesWithAFaultThatQuotesNothing) {
    const auto& c = GetParam();
    std::string fault;
    EXPECT_FALSE(TryParse(c.text, &fault));
    EXPECT_NE(fault.find(c.fault), std::string::npos) << fault;
    EXPECT_EQ(fault.find(c.secret), std::string::npos) << fault;
    EXPECT_FALSE(TryParse<nlohmann::ordered_json>(c.text));
}

INSTANTIATE_TEST_SUITE_P(Texts, OutsideJsonRefusalTest, ::testing::Values(
    Refused{"NulEndsNothing", std::string("{\"msg\":\"ok\"}\0garbage", 20), "NUL byte at byte 13", "garbage"},
    Refused{"NulInsideAString", std::string("{\"msg\":\"o\0k\"}", 13), "NUL byte", "msg"},
    Refused{"NumberBeyondADouble", R"({"s3cr3t":1e999})", "number out of range", "1e999"},
    Refused{"NegativeNumberBeyondADouble", "[-1e400]", "number out of range", "1e400"},
    Refused{"DeepPush", "[\"global\"," + Deep(200000) + "]", "nested deeper than 256", "global"},
    Refused{"SyntaxError", R"({"key":s3cr3t})", "parse error", "s3cr3t"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(OutsideJsonTest, KeepsWhatIsWithinTheLimits) {
    auto document = TryParse(R"({"a":[1.7976931348623157e308,-0.5,"\u0000"]})");
    ASSERT_TRUE(document);
    EXPECT_EQ((*document)["a"][2].get<std::string>(), std::string(1, '\0'));
    EXPECT_TRUE(TryParse(Deep(Platform::Json::kMaxDepth)));
    EXPECT_FALSE(TryParse(Deep(Platform::Json::kMaxDepth + 1)));
}

// Brackets count only outside strings; a string ends at its first quote that no backslash
// escapes, whatever comes before it.
TEST(OutsideJsonTest, NestingDepthCountsOnlyBracketsOutsideStrings) {
    struct Case {
        std::string text;
        int depth;
    } cases[] = {
        {"", 0},
        {"42", 0},
        {"[]", 1},
        {R"({"a":[{"b":[]}]})", 4},
        {R"(["[[[[", "{{{"])", 1},
        {R"(["\"[[", "]"])", 1},               // an escaped quote does not end the string
        {R"(["\\", [[]]])", 3},               // an escaped backslash does not escape the quote
        {R"(["\\\"[", [[]]])", 3},           // an escaped backslash, then an escaped quote
        {R"(["a\u005b", [[]]])", 3},
        {"[[\"unterminated [[[[", 2},
        {"]]]][[", 2},                           // closing brackets never go below zero
        {"[\"\\", 1},                           // a backslash at the very end
        {std::string("[[\"\xff[\x80\"]") + "{", 2}, // high bytes are plain bytes
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Platform::Json::NestingDepth(c.text), c.depth);
    }
    std::string longText;
    for (int i = 0; i < 1000; ++i) longText += R"({"k\"[":"v{\\",)";
    longText += "0";
    for (int i = 0; i < 1000; ++i) longText += "}";
    EXPECT_EQ(Platform::Json::NestingDepth(longText), 1000);
}

} // namespace
