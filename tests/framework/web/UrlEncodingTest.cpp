/*
 * Tables of text pairs drive the escapers and the unescaper. The first two tables check each row
 * in both directions, so a change to either escaper must keep Unescape as its inverse. The query
 * form writes a space as a plus sign and the path form writes it as %20. The last table feeds
 * Unescape input that the escapers would not produce, such as cut-off escapes.
 */
#include "framework/web/UrlEncoding.h"

#include <gtest/gtest.h>

namespace Ostrel::Web {
namespace {

TEST(UrlEncodingTest, EscapeTable) {
    struct Row {
        const char* text;
        const char* escaped;
    };
    const Row rows[] = {
        {"", ""},
        {"abcXYZ019", "abcXYZ019"},
        {"-_.~", "-_.~"},
        {"Fish & Chips", "Fish+%26+Chips"},
        {"a=b&c", "a%3Db%26c"},
        {"100%", "100%25"},
        {"a+b", "a%2Bb"},
        {"?#/:@!$'()*,;[]", "%3F%23%2F%3A%40%21%24%27%28%29%2A%2C%3B%5B%5D"},
        {"\"<>\\^`{|}", "%22%3C%3E%5C%5E%60%7B%7C%7D"},
        {"\t\n\x01\x7F", "%09%0A%01%7F"},
        {"Jos\xC3\xA9", "Jos%C3%A9"},
        {"\xF0\x9F\x8E\xB0", "%F0%9F%8E%B0"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(UrlEncoding::EscapeQueryComponent(row.text), row.escaped) << row.text;
        EXPECT_EQ(UrlEncoding::Unescape(row.escaped), row.text) << row.escaped;
    }
    // The length of 3 is given because a plain C string would end at the zero byte. The rows above
    // are C strings and cannot hold this case.
    EXPECT_EQ(UrlEncoding::EscapeQueryComponent(std::string_view("a\0b", 3)), "a%00b");
}

TEST(UrlEncodingTest, PathSegmentTable) {
    struct Row {
        const char* text;
        const char* escaped;
    };
    // A segment that is just one or two dots is escaped, since URL resolution would take it as a
    // step in the path. In "../admin" the escaped slash is enough, so the dots stay.
    const Row rows[] = {
        {"5f1c0a9e", "5f1c0a9e"},
        {"user-42_x.y~z", "user-42_x.y~z"},
        {"a b", "a%20b"},
        {"a+b", "a%2Bb"},
        {"../admin", "..%2Fadmin"},
        {"..", "%2E%2E"},
        {".", "%2E"},
        {"...", "..."},
        {"a?b#c", "a%3Fb%23c"},
        {"a/b", "a%2Fb"},
        {"100%", "100%25"},
        {"Jos\xC3\xA9", "Jos%C3%A9"},
        {"", ""},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(UrlEncoding::EscapePathSegment(row.text), row.escaped) << row.text;
        std::string back = UrlEncoding::Unescape(row.escaped);
        EXPECT_EQ(back, row.text) << row.escaped;
    }
}

TEST(UrlEncodingTest, UnescapeTable) {
    struct Row {
        const char* text;
        const char* unescaped;
    };
    // A percent sign without two hex digits after it stays as text, and reading goes on at the
    // next character. In "%%41" the first sign is kept and %41 becomes A, giving "%A".
    const Row rows[] = {
        {"a+b", "a b"},       {"%41%62", "Ab"},   {"%c3%a9", "\xC3\xA9"}, {"%", "%"},
        {"%4", "%4"},         {"%zz", "%zz"},     {"%%41", "%A"},         {"100%25", "100%"},
        {"a%2", "a%2"},       {"%2B", "+"},       {"%G1", "%G1"},         {"", ""},
    };
    for (const auto& row : rows) EXPECT_EQ(UrlEncoding::Unescape(row.text), row.unescaped) << row.text;
}

} // namespace
} // namespace Ostrel::Web
