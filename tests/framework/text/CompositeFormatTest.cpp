/*
 * Checks placeholder formatting at two levels. CompositeFormat takes values that are already text
 * and yields nullopt for a malformed format, while Format takes values of mixed types and turns
 * them into text itself. The table covers the grammar and the second test the conversions.
 */
#include "framework/text/CompositeFormat.h"

#include <gtest/gtest.h>

namespace Ostrel::Text {
namespace {

enum class Kind { A = 3 };

struct Streamable {
    int v;
    friend std::ostream& operator<<(std::ostream& os, const Streamable& s) { return os << "S" << s.v; }
};

TEST(CompositeFormatTest, FormatTable) {
    struct Row {
        const char* format;
        std::optional<std::string> text;
    };
    const std::vector<std::string> values{"x", "yy", "5"};
    // A width pads but never cuts: {1,4} puts two spaces before yy, {1,-4} puts them after it, and
    // {1,1} leaves yy whole. Three values exist, so {3} is out of range. A space is accepted after
    // the index but not before it.
    const Row rows[] = {
        {"", ""},
        {"plain", "plain"},
        {"{0}", "x"},
        {"{0}{1}{0}", "xyyx"},
        {"a {2} b", "a 5 b"},
        {"{{0}}", "{0}"},
        {"{{{0}}}", "{x}"},
        {"{1,4}|", "  yy|"},
        {"{1,-4}|", "yy  |"},
        {"{1,1}", "yy"},
        {"{2:N0}", "5"},
        {"{ 0 }", std::nullopt},
        {"{0 }", "x"},
        {"{3}", std::nullopt},
        {"{", std::nullopt},
        {"}", std::nullopt},
        {"{0", std::nullopt},
        {"{a}", std::nullopt},
        {"{}", std::nullopt},
        {"{-1}", std::nullopt},
        {"{0,}", std::nullopt},
        {"{0:{}", std::nullopt},
        {"{99999999999999999999}", std::nullopt},
    };
    for (const auto& row : rows) EXPECT_EQ(CompositeFormat(row.format, values), row.text) << row.format;
}

TEST(CompositeFormatTest, ValuesTurnIntoText) {
    using namespace std::chrono;
    EXPECT_EQ(Format("{0} {1} {2} {3} {4} {5}", 5, -2.5, true, 'c', std::string("s"), Kind::A), "5 -2.5 true c s 3");
    const char* none = nullptr;
    // A null C string counts as empty text.
    EXPECT_EQ(Format("[{0}]", none), "[]");
    EXPECT_EQ(Format("{0}", std::string_view("view")), "view");
    EXPECT_EQ(Format("{0}", Streamable{7}), "S7");
    EXPECT_EQ(Format("{0}", 0.1), "0.1");
    // This is 2^53 + 1, which a double cannot hold, so a detour through double would print a last
    // digit of 2.
    EXPECT_EQ(Format("{0}", std::int64_t{9007199254740993}), "9007199254740993");
    EXPECT_EQ(Format("{0}", system_clock::time_point(sys_days{year{2026} / 12 / 26}) + seconds(1)),
              "2026-12-26T00:00:01.0000000Z");
}

} // namespace
} // namespace Ostrel::Text
