// The consecutive-day check's reset time and the day it counts, around midnight and the reset.
#include <gtest/gtest.h>

#include "lobby/LobbyManager.h"

namespace {

using namespace std::chrono;
using namespace std::chrono_literals;

// Tables of fixed values drive two LobbyManager functions without reading a clock. ParseResetTime
// turns text into a span since midnight or into nothing, and ResetDayOf takes a date, a time of
// day and that span and gives the day the reset counts for. The last test calls ResetDayOf twice,
// as two polls would, and compares the days.
struct ResetTextCase {
    const char* name;
    const char* text;
    // Empty means the text is refused, which differs from a zero span, a valid reset at midnight.
    std::optional<system_clock::duration> span;
};

class ResetTimeTest : public ::testing::TestWithParam<ResetTextCase> {};

TEST_P(ResetTimeTest, ParsesATimeOfDayOrNothing) {
    EXPECT_EQ(LobbyManager::ParseResetTime(GetParam().text), GetParam().span);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, ResetTimeTest,
    ::testing::Values(ResetTextCase{"full", "04:00:00", 4h}, ResetTextCase{"short_hour", "4:05:09", 4h + 5min + 9s},
                      ResetTextCase{"no_seconds", "23:59", 23h + 59min},
                      ResetTextCase{"fraction", "00:00:01.5", 1500ms}, ResetTextCase{"blanks", " 04:00:00 ", 4h},
                      ResetTextCase{"empty", "", std::nullopt}, ResetTextCase{"hour_24", "24:00:00", std::nullopt},
                      ResetTextCase{"minute_60", "04:60:00", std::nullopt},
                      ResetTextCase{"sign", "-04:00:00", std::nullopt},
                      ResetTextCase{"letters", "four:00", std::nullopt},
                      ResetTextCase{"extra_field", "04:00:00:00", std::nullopt},
                      ResetTextCase{"hour_only", "4", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A fixed date keeps the results independent of the day the tests run.
constexpr sys_days kDay = sys_days{2026y / December / 27};

struct DayCase {
    const char* name;
    system_clock::duration reset;
    system_clock::duration timeOfDay;
    sys_days expected;
};

class ResetDayTest : public ::testing::TestWithParam<DayCase> {};

// A time at or after the reset belongs to its own date, an earlier one to the date before. With a
// 04:00:00 reset, 03:59:59 on the 27th gives the 26th and 04:00:00 gives the 27th.
TEST_P(ResetDayTest, IsTheDayWhoseResetLastPassed) {
    const auto& c = GetParam();
    EXPECT_EQ(LobbyManager::ResetDayOf(kDay, c.timeOfDay, c.reset), c.expected);
}

// With a reset at 23:59:55, 00:00:03 still counts for the day before. A midnight reset can't step
// back, since no time of day is below zero.
INSTANTIATE_TEST_SUITE_P(
    Times, ResetDayTest,
    ::testing::Values(DayCase{"just_before_reset", 4h, 4h - 1s, kDay - days(1)},
                      DayCase{"at_reset", 4h, 4h, kDay}, DayCase{"past_the_old_window", 4h, 4h + 11s, kDay},
                      DayCase{"near_midnight_before", 23h + 59min + 55s, 23h + 59min + 54s, kDay - days(1)},
                      DayCase{"near_midnight_after", 23h + 59min + 55s, 23h + 59min + 58s, kDay},
                      DayCase{"after_midnight_still_yesterdays", 23h + 59min + 55s, 3s, kDay - days(1)},
                      DayCase{"midnight_reset", 0s, 0s, kDay}),
    [](const auto& info) { return std::string(info.param.name); });

// Polls 10 s apart that step over the reset still see a new reset day; so does a reset 5 s
// before midnight that a 10 s window would run past.
TEST(ResetDayPolls, AStepOverTheResetStillChangesTheDay) {
    struct Poll {
        system_clock::duration reset, before, after;
        // The second poll needs its own date because it may fall after midnight; the first is on
        // kDay.
        sys_days afterDate;
    };
    // First row: 03:59:57 counts for the 26th and 04:00:07 for the 27th. Second row: 23:59:50 on
    // the 27th counts for the 26th, and 00:00:00 on the 28th for the 27th, because that date's
    // reset is still ahead.
    for (const Poll& p : {Poll{4h, 4h - 3s, 4h + 7s, kDay}, Poll{23h + 59min + 55s, 23h + 59min + 50s, 0s + 0s, kDay + days(1)},
                          Poll{23h + 59min + 55s, 23h + 59min + 53s, 3s, kDay + days(1)}}) {
        const auto first = LobbyManager::ResetDayOf(kDay, p.before, p.reset);
        const auto second = LobbyManager::ResetDayOf(p.afterDate, p.after, p.reset);
        EXPECT_GT(second, first);
    }
}

} // namespace
