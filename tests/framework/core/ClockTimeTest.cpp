/*
 * Checks conversions into a clock of 64-bit nanoseconds, and arithmetic on it, mostly at the very
 * ends of its range. A result the clock can hold must come back exact, and one it cannot hold must
 * come back as an empty optional, never wrapped around. The two conversion tests are tables whose
 * calls run while the table is built; a loop then compares each result with the expected one and
 * prints the row's name on failure. The arithmetic test checks sums and differences directly,
 * since there the operands may fit while the result does not.
 */
#include "framework/core/ClockTime.h"

#include <gtest/gtest.h>

#include <limits>

namespace Ostrel::Core {
namespace {

using namespace std::chrono;
using TimePoint = ClockTime::TimePoint;
using Duration = ClockTime::Duration;
using Ticks = duration<std::int64_t, std::ratio<1, 10'000'000>>;

constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kMin = std::numeric_limits<std::int64_t>::min();
// The clock's ends in whole seconds: 2262-04-11T23:47:16Z and 1677-09-21T00:12:44Z.
constexpr std::int64_t kLastSecond = 9'223'372'036;
// The same size as the last second, because the clock's start lies at about -9'223'372'036.85 s:
// one whole second earlier is already outside.
constexpr std::int64_t kFirstSecond = -9'223'372'036;

// Builds an instant from the raw count, with no conversion that could itself overflow, so expected
// values do not depend on the code under test.
TimePoint At(std::int64_t nanoseconds) { return TimePoint(Duration(nanoseconds)); }

// Only dates well inside the clock's range.
TimePoint Utc(int y, unsigned mo, unsigned d) { return TimePoint(sys_days{year{y} / month{mo} / day{d}}); }

TEST(ClockTimeTest, SinceEpochTable) {
    struct Row {
        const char* name;
        std::optional<TimePoint> got;
        std::optional<TimePoint> expected;
    };
    // A tick is 100 ns, so kMax / 100 ticks end 7 ns before the clock's last instant and one more
    // tick no longer fits. Counts such as kMax minutes overflow already when multiplied into
    // nanoseconds, which must be noticed before it happens. For units finer than the clock, the
    // result rounds down: 1500 ps give 1 ns, but -1500 ps give -2 ns. Likewise kMin / 1000 cuts
    // toward zero, so the expected value is one less.
    const Row rows[] = {
        {"the epoch", ClockTime::FromSinceEpoch(seconds(0)), At(0)},
        {"the last whole second", ClockTime::FromSinceEpoch(seconds(kLastSecond)), At(kLastSecond * 1'000'000'000)},
        {"one second later", ClockTime::FromSinceEpoch(seconds(kLastSecond + 1)), std::nullopt},
        {"the first whole second", ClockTime::FromSinceEpoch(seconds(kFirstSecond)), At(kFirstSecond * 1'000'000'000)},
        {"one second earlier", ClockTime::FromSinceEpoch(seconds(kFirstSecond - 1)), std::nullopt},
        {"the last tick", ClockTime::FromSinceEpoch(Ticks(kMax / 100)), At(kMax / 100 * 100)},
        {"one tick later", ClockTime::FromSinceEpoch(Ticks(kMax / 100 + 1)), std::nullopt},
        {"the first tick", ClockTime::FromSinceEpoch(Ticks(kMin / 100)), At(kMin / 100 * 100)},
        {"one tick earlier", ClockTime::FromSinceEpoch(Ticks(kMin / 100 - 1)), std::nullopt},
        {"the clock's own ends", ClockTime::FromSinceEpoch(nanoseconds(kMax)), TimePoint::max()},
        {"the clock's own start", ClockTime::FromSinceEpoch(nanoseconds(kMin)), TimePoint::min()},
        {"a count the multiplication overflows", ClockTime::FromSinceEpoch(minutes(kMax)), std::nullopt},
        {"a huge negative count", ClockTime::FromSinceEpoch(hours(kMin)), std::nullopt},
        {"year 9999 in seconds", ClockTime::FromSinceEpoch(seconds(253'402'300'799)), std::nullopt},
        {"year one in seconds", ClockTime::FromSinceEpoch(seconds(-62'135'596'800)), std::nullopt},
        {"a 32-bit count", ClockTime::FromSinceEpoch(duration<int, std::milli>(-1500)), At(-1'500'000'000)},
        // Finer than the clock: toward the past, on both sides of the epoch.
        {"finer, positive", ClockTime::FromSinceEpoch(duration<std::int64_t, std::pico>(1500)), At(1)},
        {"finer, negative", ClockTime::FromSinceEpoch(duration<std::int64_t, std::pico>(-1500)), At(-2)},
        {"finer, the extremes fit", ClockTime::FromSinceEpoch(duration<std::int64_t, std::pico>(kMin)), At(kMin / 1000 - 1)},
    };
    // Two empty optionals compare equal, so refused rows need no case of their own.
    for (const auto& row : rows) EXPECT_EQ(row.got, row.expected) << row.name;
}

TEST(ClockTimeTest, ALocalTimeNeedOnlyFitAsTheUtcInstant) {
    struct Row {
        const char* name;
        std::optional<TimePoint> got;
        std::optional<TimePoint> expected;
    };
    const auto lastSecond = At(kLastSecond * 1'000'000'000);
    const auto firstSecond = At(kFirstSecond * 1'000'000'000);
    // The UTC instant is the wall clock minus the offset, and only that result has to fit: 3600 s
    // at 90 minutes ahead is -1800 s. A wall clock 14 hours past the end is therefore fine at 14
    // hours ahead, while the last second at one hour behind is not. The late rows overflow on the
    // way: subtracting a minute from the smallest count, turning a huge offset into ticks, or
    // turning a huge number of days into a finer unit.
    const Row rows[] = {
        {"UTC itself", ClockTime::FromLocal(local_seconds(seconds(kLastSecond)), minutes(0)), lastSecond},
        {"ahead of UTC: an earlier instant", ClockTime::FromLocal(local_seconds(seconds(3600)), minutes(90)), At(-1'800'000'000'000)},
        {"a wall clock past the end, 14 hours ahead of UTC",
         ClockTime::FromLocal(local_seconds(seconds(kLastSecond + 14 * 3600)), minutes(14 * 60)), lastSecond},
        {"the last second, one hour behind UTC",
         ClockTime::FromLocal(local_seconds(seconds(kLastSecond)), minutes(-60)), std::nullopt},
        {"a wall clock before the start, 12 hours behind UTC",
         ClockTime::FromLocal(local_seconds(seconds(kFirstSecond - 12 * 3600)), minutes(-12 * 60)), firstSecond},
        {"the first second, one hour ahead of UTC",
         ClockTime::FromLocal(local_seconds(seconds(kFirstSecond)), minutes(60)), std::nullopt},
        {"whole days", ClockTime::FromLocal(local_days(days(1)), minutes(60)), At(23LL * 3600 * 1'000'000'000)},
        {"ticks", ClockTime::FromLocal(local_time<Ticks>(Ticks(15)), minutes(0)), At(1500)},
        {"a count the offset overflows", ClockTime::FromLocal(local_seconds(seconds(kMin)), minutes(1)), std::nullopt},
        {"an offset the unit overflows", ClockTime::FromLocal(local_time<Ticks>(Ticks(0)), minutes(kMax)), std::nullopt},
        {"a count beyond the clock", ClockTime::FromLocal(local_seconds(seconds(kMax)), minutes(60)), std::nullopt},
        {"days beyond any unit", ClockTime::FromLocal(local_days(days(kMax / 1000)), minutes(0)), std::nullopt},
    };
    for (const auto& row : rows) EXPECT_EQ(row.got, row.expected) << row.name;
}

TEST(ClockTimeTest, ArithmeticRefusesWhatTheClockCannotHold) {
    const auto epoch = At(0);
    const Duration one(1);
    // An instant of 1700 and one of 2262 lie further apart than the clock's durations reach.
    const auto y1700 = Utc(1700, 1, 1);
    const auto y2026 = Utc(2026, 12, 26);
    const auto y2262 = Utc(2262, 1, 1);

    EXPECT_EQ(ClockTime::Add(TimePoint::max(), one), std::nullopt);
    EXPECT_EQ(ClockTime::Add(TimePoint::min(), -one), std::nullopt);
    EXPECT_EQ(ClockTime::Add(TimePoint::max() - one, one), TimePoint::max());
    // The range has one more value below zero than above, so the smallest instant plus the longest
    // duration is -1 and not 0.
    EXPECT_EQ(ClockTime::Add(TimePoint::min(), Duration::max()), At(-1));
    EXPECT_EQ(ClockTime::Add(y2026, hours(24)), Utc(2026, 12, 27));

    EXPECT_EQ(ClockTime::Subtract(TimePoint::min(), one), std::nullopt);
    // The shortest duration has no positive counterpart in 64 bits. Subtracting it from 0 would
    // give one more than the maximum, but from -1 it gives exactly the maximum, as checked below.
    // So Subtract can neither negate the duration first nor refuse this value outright.
    EXPECT_EQ(ClockTime::Subtract(epoch, Duration::min()), std::nullopt) << "negating the shortest duration";
    EXPECT_EQ(ClockTime::Subtract(TimePoint::max(), Duration::min()), std::nullopt);
    EXPECT_EQ(ClockTime::Subtract(At(-1), Duration::min()), TimePoint::max());
    // About 235 years before 1678 is far earlier than the clock's start in 1677.
    EXPECT_EQ(ClockTime::Subtract(Utc(1678, 1, 1), y2262 - y2026), std::nullopt)
        << "a booster end of 1678 against a server clock of 2262";

    EXPECT_EQ(ClockTime::Difference(TimePoint::max(), TimePoint::min()), std::nullopt);
    EXPECT_EQ(ClockTime::Difference(TimePoint::min(), TimePoint::max()), std::nullopt);
    // The distance from the earliest instant to the epoch is one nanosecond more than a duration
    // can hold; starting one nanosecond later, it is exactly the maximum.
    EXPECT_EQ(ClockTime::Difference(epoch, TimePoint::min()), std::nullopt);
    EXPECT_EQ(ClockTime::Difference(epoch, TimePoint::min() + one), Duration::max());
    EXPECT_EQ(ClockTime::Difference(TimePoint::max(), epoch), Duration::max());
    // Durations reach about 292 years, and these instants lie almost 327 years apart. Both are
    // valid on their own; only the difference is refused, in either direction.
    EXPECT_EQ(ClockTime::Difference(y2026, y1700), std::nullopt) << "a server clock of 1700";
    EXPECT_EQ(ClockTime::Difference(y1700, y2026), std::nullopt);
    EXPECT_EQ(ClockTime::Difference(y2262, y2026), y2262 - y2026);
    // Some 227 years fit, so the plain subtraction in the expected value is within range here.
    EXPECT_EQ(ClockTime::Difference(y2026, Utc(1800, 1, 1)), y2026 - Utc(1800, 1, 1));
    EXPECT_EQ(ClockTime::Difference(y2026, y2026 + hours(1)), -Duration(hours(1)));
}

} // namespace
} // namespace Ostrel::Core
