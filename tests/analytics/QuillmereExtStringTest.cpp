/*
 * Checks CreateExtString, which turns a map of extension values into one query-like string of
 * escaped key=value pairs joined with &. A table of maps covers order, escaping, value types and
 * emptiness.
 */
#include <gtest/gtest.h>

#include "analytics/QuillmereAnalyticsPlugin.h"

namespace {

using Ostrel::Plugins::QuillmereAnalyticsPlugin;
using ExtMap = QuillmereAnalyticsPlugin::ExtMap;
using Value = Platform::Sdk::SdkValue;

struct ExtCase {
    const char* name;
    ExtMap ext;
    // No value means that no string is made at all, which differs from an empty string.
    std::optional<std::string> expected;
};

class ExtStringTest : public ::testing::TestWithParam<ExtCase> {};

TEST_P(ExtStringTest, PairsAreEscapedAndJoinedInMapOrder) {
    EXPECT_EQ(QuillmereAnalyticsPlugin::CreateExtString(&GetParam().ext), GetParam().expected);
}

// Escapes use lower-case hex and work byte by byte, so a two-byte UTF-8 letter becomes %c3%a9.
// Keys are escaped like values. Values that are not text are converted first: true gives True, an
// absent value gives null.
INSTANTIATE_TEST_SUITE_P(
    Maps, ExtStringTest,
    ::testing::Values(
        ExtCase{"MapOrder", ExtMap{{"level", "3"}, {"machine_name", "Big Win"}}, "level=3&machine_name=Big+Win"},
        ExtCase{"MapOrderNotSorted", ExtMap{{"zeta", "1"}, {"alpha", "2"}}, "zeta=1&alpha=2"},
        ExtCase{"Reserved", ExtMap{{"v", "a&b=c/d"}}, "v=a%26b%3dc%2fd"},
        ExtCase{"Utf8", ExtMap{{"caf\xc3\xa9", "\xc3\xa9"}}, "caf%c3%a9=%c3%a9"},
        ExtCase{"Unreserved", ExtMap{{"k", "-_.~*()aZ09"}}, "k=-_.~*()aZ09"},
        ExtCase{"EveryReserved", ExtMap{{"k", "@&;:<>=?\"'/\\!#%+$,{}|^[]`"}},
                "k=%40%26%3b%3a%3c%3e%3d%3f%22%27%2f%5c%21%23%25%2b%24%2c%7b%7d%7c%5e%5b%5d%60"},
        ExtCase{"ControlAndDelete", ExtMap{{"k", std::string("a\tb\nc\x7f", 6)}}, "k=a%09b%0ac%7f"},
        ExtCase{"NullValue", ExtMap{{"a", Value()}, {"b", "x"}}, "a=null&b=x"},
        ExtCase{"EmptyTexts", ExtMap{{"", ""}}, "="},
        ExtCase{"NonTextValues", ExtMap{{"n", 42}, {"big", 5000000000LL}, {"f", true}, {"d", 2.5}},
                "n=42&big=5000000000&f=True&d=2.5"},
        ExtCase{"EmptyMap", ExtMap{}, std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A null pointer is allowed and gives the same result as an empty map.
TEST(ExtStringTest, NoMapGivesNoString) { EXPECT_EQ(QuillmereAnalyticsPlugin::CreateExtString(nullptr), std::nullopt); }

} // namespace
