// The device class and the Play'n GO level context, on their inputs.
#include "games/WebviewHelper.h"

#include <gtest/gtest.h>

using Morrowgate::KestroCasino::WebviewHelper;

namespace {

// Checks two static lookups on literal inputs: the device class, from memory or from a quality
// word, and the context paired with the first level that is not below the given number.
TEST(WebviewHelperRulesTest, DeviceClass) {
    struct Case {
        bool amazon;
        int memoryMb;
        // A gigabyte counts as 1000 MB and the limit itself passes: with 2 here, 2000 is a tablet
        // and 1999 a mobile.
        int minGb;
        // With amazon set this word decides, not the memory: HighRes at 100 MB is a tablet, low at
        // 99999 a mobile.
        const char* amazonQuality;
        const char* expected;
    };
    const Case cases[] = {
        {false, 3000, 2, "", "tablet"},  {false, 1999, 2, "", "mobile"}, {false, 2000, 2, "", "tablet"},
        {false, 8000, 0, "", "tablet"},  {true, 100, 99, "HighRes", "tablet"}, {true, 99999, 0, "low", "mobile"},
        {true, 99999, 0, "", "mobile"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebviewHelper::AssetQualityFor(c.amazon, c.memoryMb, c.minGb, c.amazonQuality), c.expected)
            << c.amazon << " " << c.memoryMb << " " << c.amazonQuality;
}

TEST(WebviewHelperRulesTest, PlayNGoContextWalksLevelsUntilOneIsNotANumber) {
    const std::vector<std::string> values{"c5", "c10", "cx", "c20"};
    // 12 passes 5 and 10, then meets x, so the fitting 20 is not reached.
    EXPECT_EQ(WebviewHelper::PlayngoContextFor({"5", "10", "x", "20"}, values, "dflt", 12), "dflt");
    EXPECT_EQ(WebviewHelper::PlayngoContextFor({"5", "10", "20"}, {"c5", "c10", "c20"}, "dflt", 12), "c20");
    // A level equal to the number already matches.
    EXPECT_EQ(WebviewHelper::PlayngoContextFor({"5", "10", "20"}, {"c5", "c10", "c20"}, "dflt", 5), "c5");
    EXPECT_EQ(WebviewHelper::PlayngoContextFor({"5", "10", "20"}, {"c5", "c10", "c20"}, "dflt", 21), "dflt");
    EXPECT_EQ(WebviewHelper::PlayngoContextFor({"5", "10"}, {"c5"}, "dflt", 8), "dflt") << "no value paired";
    EXPECT_EQ(WebviewHelper::PlayngoContextFor({}, {}, "dflt", 1), "dflt");
}

} // namespace
