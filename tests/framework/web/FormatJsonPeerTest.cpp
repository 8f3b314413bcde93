// Checks JsonHelper::FormatJson's output with an independent JSON reader (Python's), member by
// member, for texts that would break unescaped output.
#include "framework/web/JsonHelper.h"
#include "support/ChildProcess.h"

#include <gtest/gtest.h>

namespace Ostrel::Web {
namespace {

using Json = nlohmann::ordered_json;

// Python reads the text and prints its members as a list of [name, value] pairs, keeping
// repeated names, in ASCII-only JSON.
const char* kReadMembers =
    "import json,sys\n"
    "doc = json.loads(sys.stdin.buffer.read().decode('utf-8'), object_pairs_hook=lambda p: p)\n"
    "assert isinstance(doc, list), 'not an object'\n"
    "assert all(isinstance(v, str) for _, v in doc), 'a member is not a text'\n"
    "sys.stdout.write(json.dumps(doc))\n";

// Sends the text to a Python child on standard input and turns the list it prints back into pairs.
// Repeated names and their order survive because the script never builds a dictionary. Checks here
// are EXPECT, since the ASSERT forms need a function returning void; after a failed run the caller
// gets an empty list and its own size check fails too.
std::vector<std::pair<std::string, std::string>> MembersReadByPython(const std::string& text) {
    auto result = TestSupport::RunChild({"python3", "-c", kReadMembers}, text, std::chrono::seconds(20));
    EXPECT_TRUE(result.started) << result.errors;
    EXPECT_FALSE(result.timedOut);
    EXPECT_EQ(result.exitCode, 0) << "python refused: " << text << "\n" << result.errors;
    std::vector<std::pair<std::string, std::string>> members;
    // Leaves before parsing, because the output of a failed run need not be JSON and Json::parse
    // would throw.
    if (result.exitCode != 0) return members;
    for (const auto& pair : Json::parse(result.output))
        members.emplace_back(pair.at(0).get<std::string>(), pair.at(1).get<std::string>());
    return members;
}

// Compares by position, which also proves that FormatJson writes members in map order.
TEST(FormatJsonPeerTest, OutputParsesWithPythonMemberForMember) {
    struct Row {
        std::string key, value;
        std::string name, text; // as Python must read them back
    };
    // A member is named after the last part of its key, so "deeplinking.store" becomes "store"; a
    // numeric part is appended, so "items.3.name" becomes "name3". "a.id" and "b.id" both shorten
    // to "id" and must stay two members. Invalid UTF-8 bytes come back as the replacement
    // character. The literal "a\xFF" "b\xC3" is split because a hex escape would otherwise swallow
    // the b.
    const std::vector<Row> rows = {
        {"deeplinking.store", R"(x","store":"1)", "store", R"(x","store":"1)"},
        {"quote\"key", "\"", "quote\"key", "\""},
        {"back\\slash", "C:\\path\\", "back\\slash", "C:\\path\\"},
        {"ctl", std::string("\x01\x02\b\f\n\r\t\x1F\x7F", 9), "ctl", std::string("\x01\x02\b\f\n\r\t\x1F\x7F", 9)},
        {"nul", std::string("a\0b", 3), "nul", std::string("a\0b", 3)},
        {"utf8", "Jos\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x8E\xB0", "utf8", "Jos\xC3\xA9 \xE4\xB8\xAD\xE6\x96\x87 \xF0\x9F\x8E\xB0"},
        {"\xC3\xA9t\xC3\xA9.cl\xC3\xA9", "v", "cl\xC3\xA9", "v"},
        {"invalid", "a\xFF" "b\xC3", "invalid", "a\xEF\xBF\xBD" "b\xEF\xBF\xBD"},
        {"slash", "</script>", "slash", "</script>"},
        {"a.id", "1", "id", "1"},
        {"b.id", "2", "id", "2"},
        {"items.3.name", "{}", "name3", "{}"},
        {"empty", "", "empty", ""},
    };
    JsonHelper::FlatMap map;
    for (const auto& row : rows) map.Set(row.key, row.value);
    // Values that are not strings are written as text too: null becomes an empty string, 12.5
    // becomes "12.5" and true becomes "true". The script's assertion would reject a bare number or
    // literal.
    map.Set("missing", Json());
    map.Set("number", 12.5);
    map.Set("flag", true);

    auto members = MembersReadByPython(JsonHelper::FormatJson(map));
    ASSERT_EQ(members.size(), rows.size() + 3);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(members[i].first, rows[i].name) << i;
        EXPECT_EQ(members[i].second, rows[i].text) << i;
    }
    EXPECT_EQ(members[rows.size()], (std::pair<std::string, std::string>("missing", "")));
    EXPECT_EQ(members[rows.size() + 1], (std::pair<std::string, std::string>("number", "12.5")));
    EXPECT_EQ(members[rows.size() + 2], (std::pair<std::string, std::string>("flag", "true")));
}

// Each byte value stands alone as a value, under keys k0 to k255, so control characters, quotes
// and backslashes are all covered.
TEST(FormatJsonPeerTest, EveryByteAsAValueStaysValidJson) {
    JsonHelper::FlatMap map;
    for (int b = 0; b < 256; ++b) map.Set("k" + std::to_string(b), std::string(1, static_cast<char>(b)));
    auto members = MembersReadByPython(JsonHelper::FormatJson(map));
    ASSERT_EQ(members.size(), 256u);
    // Only the first 128 are compared, because a single byte from 128 up is not valid UTF-8 and
    // cannot come back unchanged. For those it is enough that the text parses and the member count
    // stays at 256.
    for (int b = 0; b < 128; ++b) EXPECT_EQ(members[static_cast<std::size_t>(b)].second, std::string(1, static_cast<char>(b)));
}

TEST(FormatJsonPeerTest, EmptyMapAndFlattenedLinkParse) {
    EXPECT_TRUE(MembersReadByPython(JsonHelper::FormatJson({})).empty());
    // The reader resolves the escapes while flattening, so the map holds a real quote, backslash
    // and line break. FormatJson has to escape them again for Python to see the same characters.
    auto flat = JsonHelper::DeserializeAndFlatten(
        R"({"popup":"vault \"now\"","campaign":{"id":"c\\7","msg":"line\nbreak"}})");
    auto members = MembersReadByPython(JsonHelper::FormatJson(flat));
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(members[0].second, "vault \"now\"");
    EXPECT_EQ(members[1].second, "c\\7");
    EXPECT_EQ(members[2].second, "line\nbreak");
}

} // namespace
} // namespace Ostrel::Web
