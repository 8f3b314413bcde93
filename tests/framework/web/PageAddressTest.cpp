/*
 * Checks the form in which a page address is written to a log: everything from the first question
 * mark or hash onward is removed, control characters are escaped, and a result longer than 200
 * bytes is cut and marked with three dots. The limit applies to the escaped text and does not
 * include the dots.
 */
#include "framework/web/PageAddress.h"

#include <gtest/gtest.h>

#include <string>

namespace Ostrel::Web {
namespace {

const std::string kPage = "https://example.com/";

TEST(PageAddressTest, LogFormDropsQueryAndEscapesControls) {
    EXPECT_EQ(PageAddress::ForLog("https://example.com/a?gsid=123#x"), "https://example.com/a");
    EXPECT_EQ(PageAddress::ForLog("https://example.com/a#x?y"), "https://example.com/a");
    EXPECT_EQ(PageAddress::ForLog("https://e.com/a\nb\x7f"), "https://e.com/a\\x0ab\\x7f");
    EXPECT_EQ(PageAddress::ForLog(""), "");
}

TEST(PageAddressTest, LogFormCutsLongPagesAtTheLimit) {
    struct Row {
        const char* name;
        std::string address;
        std::string expected;
    };
    // Padding is computed from the prefix length so that the sizes are exact: kPage has 20 bytes,
    // and 180 more fill the limit.
    const std::string exact = kPage + std::string(200 - kPage.size(), 'a');
    // "\xE2\x82\xAC" is one three-byte character; the page is cut inside it.
    const std::string split = kPage + std::string(199 - kPage.size(), 'a');
    // With 199 bytes before it, a three-byte character would end at 202, so it is dropped whole;
    // with 197 it ends at 200 and stays. Going back to a character's start is limited: a lead byte
    // after 180 bytes is kept with 19 continuation bytes, and a run with no lead byte is cut right
    // at 200.
    const Row rows[] = {
        {"exactly the limit", exact, exact},
        {"one byte over", exact + "b", exact + "..."},
        {"a character across the limit is dropped whole", split + "\xE2\x82\xAC" + "tail", split + "..."},
        {"a character ending at the limit stays",
         kPage + std::string(197 - kPage.size(), 'a') + "\xE2\x82\xAC" + "tail",
         kPage + std::string(197 - kPage.size(), 'a') + "\xE2\x82\xAC..."},
        {"stray continuation bytes are cut at the limit", kPage + std::string(100000, '\x80'),
         kPage + std::string(200 - kPage.size(), '\x80') + "..."},
        {"a lead byte then a long run drops the lead byte", split + "\xE2" + std::string(100000, '\x80'),
         split + "..."},
        {"a lead byte far before the limit is kept",
         kPage + std::string(180 - kPage.size(), 'a') + "\xE2" + std::string(100000, '\x80'),
         kPage + std::string(180 - kPage.size(), 'a') + "\xE2" + std::string(19, '\x80') + "..."},
        {"control characters count as escaped", std::string(300, '\n'),
         [] {
             std::string out;
             // One line break becomes four characters, so 50 of them fill the 200 bytes.
             for (int i = 0; i < 50; ++i) out += "\\x0a";
             return out + "...";
         }()},
    };
    for (const auto& row : rows) EXPECT_EQ(PageAddress::ForLog(row.address), row.expected) << row.name;
}

} // namespace
} // namespace Ostrel::Web
