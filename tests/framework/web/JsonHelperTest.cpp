/*
 * Covers the round from JSON text to a flat, ordered map with dotted keys and back to a one-level
 * JSON object. DeserializeAndFlatten walks objects and arrays, extending the path with names and
 * indexes, and stores each scalar under its full path. FormatJson then shortens every path to a
 * short member name and writes every value as a string, so the two are not inverses: types and
 * most of the path are lost. Text that the reader refuses surfaces as parse_error.
 */
#include "framework/web/JsonHelper.h"
#include "platform/json/OutsideJson.h"

#include <gtest/gtest.h>

namespace Ostrel::Web {
namespace {

using Json = nlohmann::ordered_json;
using FlatMap = JsonHelper::FlatMap;

// Prints values with dump, so a string keeps its quotes and "1" cannot pass for the number 1; the
// order of entries shows as well.
std::string Dump(const FlatMap& map) {
    std::string out;
    for (const auto& [k, v] : map) out += "[" + k + "|" + v.dump() + "]";
    return out;
}

// An empty prefix adds no dot, so top-level names stay plain, whereas an empty name after a prefix
// leaves a trailing dot: "a" and "" give "a.".
TEST(JsonHelperTest, JoinTable) {
    EXPECT_EQ(JsonHelper::Join("", "a"), "a");
    EXPECT_EQ(JsonHelper::Join("a", "b"), "a.b");
    EXPECT_EQ(JsonHelper::Join("a.b", "0"), "a.b.0");
    EXPECT_EQ(JsonHelper::Join("a", ""), "a.");
}

TEST(JsonHelperTest, FlattenTable) {
    struct Row {
        const char* json;
        const char* flat;
    };
    // Empty objects and arrays leave no entry, but null does. A scalar at the top level is stored
    // under the empty key. When two paths coincide, the later value replaces the earlier one and
    // keeps its place: {"a":1,"b":2,"a":3} gives a as 3, still ahead of b.
    const Row rows[] = {
        {R"({"a":{"b":1,"c":[true,"x"]}})", R"([a.b|1][a.c.0|true][a.c.1|"x"])"},
        {"[1,[2]]", "[0|1][1.0|2]"},
        {"{}", ""},
        {"[]", ""},
        {R"({"a":{},"b":[],"c":null})", "[c|null]"},
        {"42", "[|42]"},
        {R"("text")", R"([|"text"])"},
        {R"({"z":1,"a":2,"m":3})", "[z|1][a|2][m|3]"},
        {R"({"f":1.5,"n":-3,"big":12345678901234})", "[f|1.5][n|-3][big|12345678901234]"},
        {R"({"a.b":1,"a":{"b":2}})", "[a.b|2]"},
        {R"({"a":1,"b":2,"a":3})", "[a|3][b|2]"},
        {R"({"items":[{"name":"x"},{"name":"y"}]})", R"([items.0.name|"x"][items.1.name|"y"])"},
        {" { \"s\" : \"\\u00e9\\n\" } ", "[s|\"\xC3\xA9\\n\"]"},
    };
    for (const auto& row : rows) EXPECT_EQ(Dump(JsonHelper::DeserializeAndFlatten(row.json)), row.flat) << row.json;
}

TEST(JsonHelperTest, FlattenRaisesTheReadersErrorForNonJson) {
    for (const char* text : {"", "{", "{\"a\":}", "campaign", "[1,]", "{'a':1}", "{\"a\":1}x"})
        EXPECT_THROW(JsonHelper::DeserializeAndFlatten(text), nlohmann::json::parse_error) << text;
}

TEST(JsonHelperTest, FlattenTakesNestingUpToTheLimitOfOutsideJson) {
    auto nested = [](std::size_t depth) { return std::string(depth, '[') + "1" + std::string(depth, ']'); };
    const std::size_t depth = Platform::Json::kMaxDepth;
    auto map = JsonHelper::DeserializeAndFlatten(nested(depth));
    ASSERT_EQ(map.Size(), 1u);
    // Each level adds the index 0 and levels are joined by dots, so a depth of n gives n digits
    // and n - 1 dots, or 2n - 1 characters.
    EXPECT_EQ(map.begin()->first.size(), depth * 2 - 1);
    // Nesting this deep must end in the reader's error and not exhaust the stack.
    EXPECT_THROW(JsonHelper::DeserializeAndFlatten(nested(100000)), nlohmann::json::parse_error);
}

TEST(JsonHelperTest, FlattenRaisesOnlyTheReadersErrorForRefusedText) {
    // The explicit length of 15 keeps the NUL between the two seven-character objects, so the
    // reader sees the trailing text. A number too large for a double is refused as well.
    for (const std::string text : {std::string(R"({"a":1e999})"), std::string("{\"a\":1}\0{\"b\":2}", 15)}) {
        try {
            JsonHelper::DeserializeAndFlatten(text);
            ADD_FAILURE() << "accepted " << text;
        } catch (const nlohmann::json::parse_error& error) {
            // The message must not quote the offending number. Any exception other than
            // parse_error is not caught here and fails the test.
            EXPECT_EQ(std::string(error.what()).find("1e999"), std::string::npos) << error.what();
        }
    }
}

TEST(JsonHelperTest, FormatTable) {
    struct Row {
        FlatMap map;
        const char* json;
    };
    // The last part of the key gives the name, and the first wholly numeric part before it is
    // appended: "x.1.y.2.z" becomes "z1", not "z2". A number in last place is itself the name, as
    // in "a.0", and "b1" does not count as numeric. Members whose names collide are both written.
    const Row rows[] = {
        {{}, "{}"},
        {{{"x.y", Json()}}, R"({"y":""})"},
        {{{"a.b", 1}}, R"({"b":"1"})"},
        {{{"items.12.name", "x"}}, R"({"name12":"x"})"},
        {{{"a.0", "v"}}, R"({"0":"v"})"},
        {{{"0", "v"}}, R"({"0":"v"})"},
        {{{"x.1.y.2.z", "v"}}, R"({"z1":"v"})"},
        {{{"a.b1.c", "v"}}, R"({"c":"v"})"},
        {{{"a..c", "v"}}, R"({"c":"v"})"},
        {{{"a.id", "1"}, {"b.id", "2"}}, R"({"id":"1","id":"2"})"},
        {{{"t", true}, {"f", false}, {"d", 2.5}, {"n", -7}}, R"({"t":"true","f":"false","d":"2.5","n":"-7"})"},
        {{{"store", "open"}, {"sku", "chips_100"}}, R"({"store":"open","sku":"chips_100"})"},
        {{{"", "bare"}}, R"({"":"bare"})"},
    };
    for (const auto& row : rows) EXPECT_EQ(JsonHelper::FormatJson(row.map), row.json) << row.json;
}

TEST(JsonHelperTest, FormatEscapesKeysAndValues) {
    FlatMap map;
    map.Set("deep.link", R"(x","store":"free)");
    map.Set("q\"k", "back\\slash");
    // The literal is split before b, since b is a hex digit and would be read as part of the \x1F
    // escape.
    map.Set("ctl", std::string("a\x01\n\t\x1F" "b"));
    map.Set("u", "Jos\xC3\xA9 \xF0\x9F\x8E\xB0");
    map.Set("bad", "\xFF\xFE");
    EXPECT_EQ(JsonHelper::FormatJson(map),
              R"({"link":"x\",\"store\":\"free","q\"k":"back\\slash","ctl":"a\u0001\n\t\u001fb",)"
              "\"u\":\"Jos\xC3\xA9 \xF0\x9F\x8E\xB0\",\"bad\":\"\xEF\xBF\xBD\xEF\xBF\xBD\"}");
    // A quote inside a value adds no member.
    auto parsed = Json::parse(JsonHelper::FormatJson(map));
    // Five keys went in and five members come out, so the quotes in the first value did not open a
    // new member.
    EXPECT_EQ(parsed.size(), 5u);
    EXPECT_EQ(parsed["link"], R"(x","store":"free)");
    EXPECT_FALSE(parsed.contains("store"));
}

TEST(JsonHelperTest, DeepLinkFlattenThenFormat) {
    // Flattening gives campaign.rewards.0.coins and campaign.rewards.1.coins, and the indexes keep
    // the shortened names apart as coins0 and coins1.
    auto flat = JsonHelper::DeserializeAndFlatten(
        R"({"campaign":{"id":"c-7","rewards":[{"coins":5000},{"coins":2500}]},"popup":"vault"})");
    EXPECT_EQ(JsonHelper::FormatJson(flat),
              R"({"id":"c-7","coins0":"5000","coins1":"2500","popup":"vault"})");
}

} // namespace
} // namespace Ostrel::Web
