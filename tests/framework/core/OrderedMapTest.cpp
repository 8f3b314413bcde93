/*
 * Checks a map that iterates in the order its keys were first set, by dumping its pairs to text
 * and comparing. Order, lookup and removal are tested together because each removal moves the
 * later pairs.
 */
#include "framework/core/OrderedMap.h"

#include <gtest/gtest.h>

#include <string>

namespace Ostrel::Core {
namespace {

using Map = OrderedMap<std::string, std::string>;

// Joins the pairs in iteration order, so one comparison covers keys, values and order.
std::string Dump(const Map& map) {
    std::string out;
    for (const auto& [k, v] : map) out += k + "=" + v + ";";
    return out;
}

TEST(OrderedMapTest, KeepsFirstInsertionOrderAndReplacesInPlace) {
    Map map;
    EXPECT_TRUE(map.Empty());
    map.Set("b", "1");
    map.Set("a", "2");
    map.Set("c", "3");
    // The key keeps its second place and only its value changes. After the removal below, setting
    // it again puts it last.
    map.Set("a", "4");
    EXPECT_EQ(Dump(map), "b=1;a=4;c=3;");
    EXPECT_EQ(map.Size(), 3u);
    EXPECT_TRUE(map.Remove(std::string_view("a")));
    EXPECT_FALSE(map.Remove("a"));
    map.Set("a", "5");
    EXPECT_EQ(Dump(map), "b=1;c=3;a=5;");
    map.Clear();
    EXPECT_EQ(Dump(map), "");
}

TEST(OrderedMapTest, AddRefusesExistingKeysAndFindLooksUpByView) {
    Map map{{"x", "1"}};
    EXPECT_FALSE(map.Add("x", "2"));
    EXPECT_TRUE(map.Add("y", "3"));
    EXPECT_EQ(Dump(map), "x=1;y=3;");
    ASSERT_NE(map.Find(std::string_view("y")), nullptr);
    EXPECT_EQ(*map.Find("y"), "3");
    EXPECT_EQ(map.Find("z"), nullptr);
    *map.Find("y") = "4";
    EXPECT_EQ(Dump(map), "x=1;y=4;");
    EXPECT_TRUE(map.Contains("x"));
    EXPECT_FALSE(map.Contains("X"));
    EXPECT_EQ(map, (Map{{"x", "1"}, {"y", "4"}}));
}

TEST(OrderedMapTest, LookupsFollowTheirPairsAcrossRemovals) {
    Map map{{"a", "1"}, {"b", "2"}, {"c", "3"}, {"d", "4"}};
    EXPECT_TRUE(map.Remove("b"));
    // With b and a gone, c moves from third place to first and d from fourth to second. A lookup
    // still using the old places would miss them.
    EXPECT_TRUE(map.Remove("a"));
    EXPECT_EQ(*map.Find("c"), "3");
    EXPECT_EQ(*map.Find("d"), "4");
    map.Set("d", "5");
    map.Set("b", "6");
    EXPECT_EQ(Dump(map), "c=3;d=5;b=6;");
    map.Clear();
    EXPECT_FALSE(map.Contains("c"));
    EXPECT_TRUE(map.Add("c", "7"));
    EXPECT_EQ(Dump(map), "c=7;");
}

} // namespace
} // namespace Ostrel::Core
