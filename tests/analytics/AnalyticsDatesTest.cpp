// The profile's creation date as the reports send it ("pid_createat", the days since creation):
// a date the clock cannot hold, or cannot measure from now, is sent as unknown.
#include <gtest/gtest.h>

#include <chrono>

#include "analytics/AnalyticsValues.h"

namespace {

using namespace std::chrono;
using Morrowgate::KestroCasino::Analytics::CreationSeconds;
using Morrowgate::KestroCasino::Analytics::DaysSince;

TEST(AnalyticsDatesTest, CreationSecondsInEveryFormUpToTheClocksEnds) {
    const struct {
        const char* createAt;
        const char* seconds;
    } cases[] = {
        {"2026-12-20T00:00:00Z", "1797724800"},
        {"12/20/2026 00:00:00", "1797724800"},
        {"2026-12-20 00:00:00", "1797724800"},
        // The clock's last and first whole seconds, in both forms.
        {"2262-04-11T23:47:16Z", "9223372036"},
        {"04/11/2262 23:47:16", "9223372036"},
        {"1677-09-21T00:12:44Z", "-9223372036"},
        {"09/21/1677 00:12:44", "-9223372036"},
        // One second beyond: refused like an unreadable date.
        {"2262-04-11T23:47:17Z", "-"},
        {"04/11/2262 23:47:17", "-"},
        {"2262-04-11 23:47:17", "-"},
        {"09/21/1677 00:12:43", "-"},
        {"01/01/2263 00:00:00", "-"},
        {"12/31/9999 23:59:59", "-"},
        {"01/01/0001 00:00:00", "-"},
        {"soon", "-"},
    };
    for (const auto& c : cases) EXPECT_EQ(CreationSeconds(c.createAt), c.seconds) << c.createAt;
}

TEST(AnalyticsDatesTest, DaysSinceCreationOnlyWhileTheClockCanMeasureThem) {
    const auto now = system_clock::time_point(sys_days{year{2026} / 12 / 26} + 12h);
    EXPECT_EQ(DaysSince("2026-12-20T00:00:00Z", now), "6.5");
    EXPECT_EQ(DaysSince("01/01/1800 12:00:00", now), "82904");
    // Both readable, but further apart than the clock's durations reach (about 292 years).
    EXPECT_EQ(DaysSince("1678-01-01T00:00:00Z", now), "-");
    EXPECT_EQ(DaysSince("01/01/1700 00:00:00", now), "-");
    EXPECT_EQ(DaysSince("01/01/2263 00:00:00", now), "-");
}

} // namespace
