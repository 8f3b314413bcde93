/*
 * Sets the test clock to fixed UTC instants and offsets and checks the local day and time of day
 * derived from them. A table covers day changes in both directions and an instant before 1970, and
 * compares the engine's methods with the free functions of Time. A second test moves the clock by
 * frames across midnight.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "platform/engine/Time.h"
#include "support/EngineFixture.h"

using namespace std::chrono;

namespace {

struct LocalCase {
    const char* what;
    sys_seconds utc;
    // Added to UTC, so east is positive: 02:00 with -300 minutes gives 21:00 on the day before.
    int offsetMinutes;
    sys_days day;
    seconds timeOfDay;
};

class LocalTimeOfDayTest : public TestSupport::EngineFixture {};

TEST_F(LocalTimeOfDayTest, TheLocalDayAndTimeComeFromTheClockAndItsOffset) {
    const LocalCase cases[] = {
        {"UTC", sys_days{2026y / 12 / 27} + 4h + 0min + 5s, 0, sys_days{2026y / 12 / 27}, 4h + 5s},
        {"east of UTC, past midnight", sys_days{2026y / 12 / 27} + 23h + 30min, 60, sys_days{2026y / 12 / 28}, 30min},
        {"west of UTC, before midnight", sys_days{2026y / 12 / 27} + 2h, -300, sys_days{2026y / 12 / 26}, 21h},
        {"midnight itself", sys_days{2026y / 12 / 27}, 0, sys_days{2026y / 12 / 27}, 0s},
        {"a second before midnight", sys_days{2026y / 12 / 27} - 1s, 0, sys_days{2026y / 12 / 26}, 23h + 59min + 59s},
        {"before 1970", sys_days{1969y / 7 / 20} + 20h + 17min, 0, sys_days{1969y / 7 / 20}, 20h + 17min},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        clock.SetUtcNow(c.utc);
        clock.SetLocalOffsetMinutes(c.offsetMinutes);
        EXPECT_EQ(engine.LocalDate(), c.day);
        EXPECT_EQ(engine.LocalTimeOfDay(), c.timeOfDay);
        EXPECT_EQ(Platform::Time::LocalTimeOfDay(), c.timeOfDay);
        EXPECT_EQ(Platform::Time::LocalDate(), c.day);
    }
}

TEST_F(LocalTimeOfDayTest, TheTimeOfDayMovesWithTheFramesAndWrapsAtMidnight) {
    clock.SetUtcNow(sys_days{2026y / 12 / 27} + 23h + 59min + 59s);
    Frames(1, 0.5);
    EXPECT_EQ(engine.LocalTimeOfDay(), 23h + 59min + 59s + 500ms);
    // 23:59:59.5 plus one second passes midnight and leaves half a second of the next day.
    Frames(1, 1.0);
    EXPECT_EQ(engine.LocalTimeOfDay(), 500ms);
    EXPECT_EQ(engine.LocalDate(), sys_days{2026y / 12 / 28});
}

} // namespace
