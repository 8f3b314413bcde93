/*
 * Checks ASCII-only case folding in comparison, equality, hashing and conversion, then the same
 * rules as function objects inside standard containers. Comparison folds to upper case, and
 * equality and hashes have to agree with it, or an unordered map would miss keys that differ only
 * in case. Bytes outside ASCII pass through unchanged.
 */
#include "framework/text/CaseInsensitive.h"

#include <gtest/gtest.h>

#include <map>
#include <unordered_map>

namespace Ostrel::Text {
namespace {

struct CompareRow {
    std::string_view a, b;
    int expected;
};

TEST(CaseInsensitiveTest, CompareTable) {
    const CompareRow rows[] = {
        {"", "", 0},
        {"Amazon", "amazon", 0},
        {"AMAZON", "amazon", 0},
        {"amazon", "amazon ", -1},
        {"abc", "ABD", -1},
        {"b", "A", 1},
        {"_", "a", 1},       // folded to upper case: '_' (0x5F) sorts after 'A' (0x41)
        {"[", "z", 1},
        {"\xC3\xA9", "\xC3\x89", 1}, // bytes outside ASCII are compared as they are
        {"ok", "OK", 0},
        {"1a", "1A", 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.a) + " vs " + std::string(row.b));
        int c = CaseInsensitive::Compare(row.a, row.b);
        // Reduces the result to its sign, as the table fixes only that: 7 becomes 1 - 0 = 1 and -7
        // becomes 0 - 1 = -1.
        EXPECT_EQ((c > 0) - (c < 0), row.expected);
        EXPECT_EQ(CaseInsensitive::Equals(row.a, row.b), row.expected == 0);
        if (row.expected == 0) {
            EXPECT_EQ(CaseInsensitive::HashOf(row.a), CaseInsensitive::HashOf(row.b));
        }
    }
}

TEST(CaseInsensitiveTest, UpperAndLowerFoldOnlyAscii) {
    EXPECT_EQ(CaseInsensitive::ToLower("Hello World-42 \xC3\x89"), "hello world-42 \xC3\x89");
    EXPECT_EQ(CaseInsensitive::ToUpper("Hello World-42 \xC3\xA9"), "HELLO WORLD-42 \xC3\xA9");
}

TEST(CaseInsensitiveTest, WorksAsMapComparatorAndHash) {
    std::map<std::string, int, CaseInsensitive::Less> ordered{{"Beta", 2}, {"alpha", 1}};
    EXPECT_EQ(ordered.begin()->first, "alpha");
    // Finding by string_view without building a std::string needs a transparent comparator.
    EXPECT_EQ(ordered.find(std::string_view("BETA"))->second, 2);
    EXPECT_FALSE(ordered.emplace("ALPHA", 3).second);

    std::unordered_map<std::string, int, CaseInsensitive::Hash, CaseInsensitive::EqualTo> hashed;
    hashed["Content-Type"] = 1;
    EXPECT_EQ(hashed.count("content-type"), 1u);
    // Reaches the existing entry, so the size stays 1 and the value goes from 1 to 2.
    hashed["CONTENT-TYPE"] = 2;
    EXPECT_EQ(hashed.size(), 1u);
    EXPECT_EQ(hashed.at("content-TYPE"), 2);
}

} // namespace
} // namespace Ostrel::Text
