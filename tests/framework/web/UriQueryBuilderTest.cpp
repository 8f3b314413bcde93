/*
 * Exercises a query-string builder that keeps decoded pairs in an ordered map and escapes them
 * only when Query is called. The map can start empty, be parsed from an address, or be supplied by
 * the caller, in which case both sides see each other's changes. Add insists on a new key, while
 * the two-argument Item sets or replaces a value.
 */
#include "framework/web/UriQueryBuilder.h"

#include "framework/exceptions/Exceptions.h"

#include <gtest/gtest.h>

namespace Ostrel::Web {
namespace {

using Exceptions::ArgumentException;

// Shows the stored pairs before escaping, so parsing is checked apart from what Query would write.
std::string Pairs(const UriQueryBuilder& builder) {
    std::string out;
    for (const auto& [k, v] : *builder.QueryItems()) out += "[" + k + "|" + v + "]";
    return out;
}

TEST(UriQueryBuilderTest, EmptyBuildersWriteNothing) {
    EXPECT_EQ(UriQueryBuilder().Query(), "");
    EXPECT_EQ(UriQueryBuilder(std::make_shared<UriQueryBuilder::QueryMap>()).Query(), "");
    // A null map pointer is accepted and behaves like an empty builder.
    EXPECT_EQ(UriQueryBuilder(std::shared_ptr<UriQueryBuilder::QueryMap>()).Query(), "");
    EXPECT_EQ(UriQueryBuilder(std::string_view("https://example.test/path")).Query(), "");
}

TEST(UriQueryBuilderTest, WritesEscapedPairsInOrder) {
    UriQueryBuilder builder;
    builder.Add("name", "Fish & Chips");
    builder.Add("n", "1");
    EXPECT_EQ(builder.Query(), "name=Fish+%26+Chips&n=1");
    // Setting an existing key keeps its position, so name stays ahead of n. Non-ASCII text is
    // escaped byte by byte, which turns the two-byte character into %C3%A9.
    builder.Item("name", "Jos\xC3\xA9");
    builder.Item("tier name", "a=b");
    EXPECT_EQ(builder.Query(), "name=Jos%C3%A9&n=1&tier+name=a%3Db");
    builder.Remove("n");
    builder.Remove("absent");
    EXPECT_EQ(builder.Query(), "name=Jos%C3%A9&tier+name=a%3Db");
    // An empty key with an empty value is still a pair and is written as a lone equals sign.
    builder.Item("", "");
    EXPECT_EQ(builder.Query(), "name=Jos%C3%A9&tier+name=a%3Db&=");
    builder.Clear();
    EXPECT_EQ(builder.Query(), "");
}

TEST(UriQueryBuilderTest, SupportRequestQuery) {
    UriQueryBuilder builder;
    builder.Item("gsid", "5f2a9c");
    builder.Item("username", "Lucky Lou");
    builder.Item("tierrank", "3");
    builder.Item("tiername", "Gold");
    EXPECT_EQ(builder.Query(), "gsid=5f2a9c&username=Lucky+Lou&tierrank=3&tiername=Gold");
}

// Reading an absent key and adding a present one both throw, and the failed Add must leave the old
// value in place.
TEST(UriQueryBuilderTest, MissingAndDuplicateKeysAreArgumentErrors) {
    UriQueryBuilder builder;
    builder.Add("a", "1");
    EXPECT_THROW(builder.Item("b"), ArgumentException);
    EXPECT_THROW(builder.Item("A"), ArgumentException); // keys compare exactly
    EXPECT_THROW(builder.Add("a", "2"), ArgumentException);
    EXPECT_EQ(builder.Item("a"), "1");
    EXPECT_EQ(builder.Query(), "a=1");
}

TEST(UriQueryBuilderTest, SharesTheCallersMap) {
    auto map = std::make_shared<UriQueryBuilder::QueryMap>();
    map->Set("x", "1");
    UriQueryBuilder builder(map);
    builder.Item("y", "2");
    EXPECT_EQ(map->Size(), 2u);
    map->Set("z", "3");
    map->Remove("x");
    EXPECT_EQ(builder.Query(), "y=2&z=3");
    // Compares pointers, not contents: the builder has to hold the caller's own map and not a
    // copy.
    EXPECT_EQ(builder.QueryItems(), map);
}

TEST(UriQueryBuilderTest, ParsesAddressesTable) {
    struct Row {
        const char* address;
        const char* pairs;
    };
    // The fragment is cut first, so a question mark after the hash starts no query. The first
    // remaining question mark opens the query and later ones are plain text. A piece counts only
    // with exactly one equals sign: "b" and "c=2=3" are dropped, and so is "a=1?b=2". Splitting
    // comes before decoding, so k%3D=v%26w gives the key k= and the value v&w. Malformed percent
    // sequences stay as they are, and a repeated key takes the last value.
    const Row rows[] = {
        {"https://h.test/p?a=1&b&c=2=3&d=4", "[a|1][d|4]"},
        {"?a=1&b&c=2=3&d=4", "[a|1][d|4]"},
        {"https://h.test/p", ""},
        {"https://h.test/p?", ""},
        {"https://h.test/p?&&", ""},
        {"https://h.test/p?a=1&a=2&b=3", "[a|2][b|3]"},
        {"https://h.test/p?a=&=b", "[a|][|b]"},
        {"https://h.test/p?name=Fish+%26+Chips&x=%C3%A9", "[name|Fish & Chips][x|\xC3\xA9]"},
        {"https://h.test/p?k%3D=v%26w", "[k=|v&w]"},
        {"https://h.test/p?a=1#frag=2", "[a|1]"},
        {"https://h.test/p#frag?a=1", ""},
        {"https://h.test/p?b=2#frag?a=1", "[b|2]"},
        {"#?a=1", ""},
        {"https://h.test/p??a=1", "[?a|1]"},
        {"https://h.test/p?a=1?b", "[a|1?b]"},
        {"https://h.test/p?a=1?b=2", ""},
        {"https://h.test/p?bad=%zz%", "[bad|%zz%]"},
    };
    for (const auto& row : rows) EXPECT_EQ(Pairs(UriQueryBuilder(std::string_view(row.address))), row.pairs) << row.address;
}

TEST(UriQueryBuilderTest, ParseThenSetThenWriteReescapes) {
    // The plus is decoded to a space and written back as a plus. The replaced device keeps its
    // second place, and the new token goes to the end with its slash and equals sign escaped.
    UriQueryBuilder builder(std::string_view("https://games.test/launch?game_session=a+b&device=old"));
    builder.Item("device", "mobile");
    builder.Item("token", "t/1=");
    EXPECT_EQ(builder.Query(), "game_session=a+b&device=mobile&token=t%2F1%3D");
}

} // namespace
} // namespace Ostrel::Web
