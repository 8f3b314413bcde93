/*
 * Checks fixed, locale-independent text for numbers and times: grouped whole numbers, the
 * round-trip timestamp with seven fractional digits, and the month-first date and time. Expected
 * values come mostly from tables, with Utc building instants from calendar parts. Both time forms
 * are written and parsed, and rejected text must give nullopt instead of an approximate value.
 * Round-trip times are instants limited by the system clock's range, whereas the general form
 * carries a wall clock without a zone and is tested from year 1 to 9999.
 */
#include "framework/text/InvariantFormat.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace Ostrel::Text {
namespace {

using namespace std::chrono;
using TimePoint = system_clock::time_point;
using Ticks = duration<std::int64_t, std::ratio<1, 10'000'000>>;

// A tick is 100 ns, so 9999999 is the last one within a second. The cast lets the sum convert even
// where the clock counts in coarser units, since chrono has no implicit lossy conversion.
TimePoint Utc(int y, unsigned mo, unsigned d, int h, int mi, int s, std::int64_t ticks = 0) {
    return TimePoint{duration_cast<system_clock::duration>(
        sys_days{year{y} / month{mo} / day{d}}.time_since_epoch() + hours{h} + minutes{mi} +
        seconds{s} + Ticks{ticks})};
}

TEST(InvariantFormatTest, N0Integers) {
    struct Row {
        std::int64_t value;
        const char* text;
    };
    // Groups are counted from the right and the sign is not a digit, so -999 gets no comma. The
    // minimum has a magnitude one above the maximum, so it cannot be negated as an int64.
    const Row rows[] = {
        {0, "0"},
        {7, "7"},
        {999, "999"},
        {1000, "1,000"},
        {-1000, "-1,000"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
        {-1234567, "-1,234,567"},
        {-999, "-999"},
        {std::numeric_limits<std::int64_t>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<std::int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const auto& row : rows) EXPECT_EQ(InvariantFormat::N0(row.value), row.text) << row.value;
    EXPECT_EQ(InvariantFormat::N0(42), "42");
    EXPECT_EQ(InvariantFormat::N0(std::numeric_limits<std::uint64_t>::max()), "18,446,744,073,709,551,615");
    EXPECT_EQ(InvariantFormat::N0(static_cast<std::int32_t>(-2147483647 - 1)), "-2,147,483,648");
}

TEST(InvariantFormatTest, N0Doubles) {
    struct Row {
        double value;
        const char* text;
    };
    // Halves round away from zero, 2.5 to 3 and -2.5 to -3, and a result of zero drops its minus
    // sign. 0.49999999999999994 is the largest double below one half; adding 0.5 and flooring
    // would give 1. 1e20 does not fit a 64-bit integer.
    const Row rows[] = {
        {0.0, "0"},
        {-0.0, "0"},
        {0.4, "0"},
        {-0.4, "0"},
        {0.5, "1"},
        {-0.5, "-1"},
        {1.5, "2"},
        {2.5, "3"},
        {-2.5, "-3"},
        {0.49999999999999994, "0"},
        {1234.49, "1,234"},
        {1234567.5, "1,234,568"},
        {-1234567.5, "-1,234,568"},
        {999.5, "1,000"},
        {1e15, "1,000,000,000,000,000"},
        {1e20, "100,000,000,000,000,000,000"},
        {std::nan(""), "NaN"},
        {std::numeric_limits<double>::infinity(), "Infinity"},
        {-std::numeric_limits<double>::infinity(), "-Infinity"},
    };
    for (const auto& row : rows) EXPECT_EQ(InvariantFormat::N0(row.value), row.text) << row.value;
    EXPECT_EQ(InvariantFormat::N0(2.5f), "3");
    std::string largest = InvariantFormat::N0(std::numeric_limits<double>::max());
    EXPECT_EQ(largest.substr(0, 8), "179,769,");
    // The largest double has 309 digits, and (309 - 1) / 3 = 102 commas separate them.
    EXPECT_EQ(largest.size(), 309u + 102u);
}

TEST(InvariantFormatTest, RoundTripWrites) {
    struct Row {
        TimePoint time;
        const char* text;
    };
    // Seven digits are written even when they are zero. The 1969 row lies one tick before the
    // epoch, where the count is negative: the second must be rounded down, as truncation toward
    // zero would give 1970.
    const Row rows[] = {
        {Utc(2026, 12, 26, 2, 25, 11, 1234567), "2026-12-26T02:25:11.1234567Z"},
        {Utc(2024, 5, 1, 10, 15, 30, 1234567), "2024-05-01T10:15:30.1234567Z"},
        {Utc(1970, 1, 1, 0, 0, 0), "1970-01-01T00:00:00.0000000Z"},
        {Utc(1969, 12, 31, 23, 59, 59, 9999999), "1969-12-31T23:59:59.9999999Z"},
        {Utc(2024, 2, 29, 23, 0, 0, 1), "2024-02-29T23:00:00.0000001Z"},
    };
    for (const auto& row : rows) EXPECT_EQ(InvariantFormat::RoundTrip(row.time), row.text);
    // Nanoseconds below one tick are dropped, not rounded.
    EXPECT_EQ(InvariantFormat::RoundTrip(Utc(2026, 1, 1, 0, 0, 0) + nanoseconds(199)),
              "2026-01-01T00:00:00.0000001Z");
    // The offset moves the wall clock and is also appended, so the text still names the same
    // instant: 02:25:11 becomes 03:25:11+01:00.
    EXPECT_EQ(InvariantFormat::RoundTrip(Utc(2026, 12, 26, 2, 25, 11, 1234567), minutes(60)),
              "2026-12-26T03:25:11.1234567+01:00");
    // -330 minutes is -05:30, which carries 02:00 back over midnight into the previous year.
    EXPECT_EQ(InvariantFormat::RoundTrip(Utc(2026, 1, 1, 2, 0, 0), minutes(-330)),
              "2025-12-31T20:30:00.0000000-05:30");
    // A zero offset that is passed explicitly is written +00:00, not Z.
    EXPECT_EQ(InvariantFormat::RoundTrip(Utc(2026, 1, 1, 2, 0, 0), minutes(0)),
              "2026-01-01T02:00:00.0000000+00:00");
}

TEST(InvariantFormatTest, RoundTripParsesWhatItWrites) {
    for (auto t : {Utc(2026, 12, 26, 2, 25, 11, 1234567), Utc(1999, 12, 31, 23, 59, 59, 9999999),
                   Utc(1900, 3, 1, 0, 0, 0), Utc(2200, 1, 1, 12, 0, 0, 5)}) {
        auto text = InvariantFormat::RoundTrip(t);
        EXPECT_EQ(InvariantFormat::ParseRoundTrip(text), t) << text;
        // -(9 * 60 + 30) is -570 minutes, or -09:30, so the sign has to apply to the minutes as
        // well as the hours.
        auto local = InvariantFormat::RoundTrip(t, minutes(-(9 * 60 + 30)));
        EXPECT_EQ(InvariantFormat::ParseRoundTrip(local), t) << local;
    }
}

TEST(InvariantFormatTest, RoundTripParseTable) {
    struct Row {
        const char* text;
        std::optional<TimePoint> expected;
    };
    // A fraction is scaled by its position, so .123 is 1230000 ticks and .1 is 1000000. An offset
    // is subtracted to reach UTC: 00:30 at +14:00 is 10:30 the day before. Days are checked
    // against the calendar, so February 29 passes in 2024 and fails in 2025.
    const Row rows[] = {
        {"2026-12-26T02:25:11.1234567Z", Utc(2026, 12, 26, 2, 25, 11, 1234567)},
        {"2026-12-26T02:25:11.123Z", Utc(2026, 12, 26, 2, 25, 11, 1230000)},
        {"2026-12-26T02:25:11.1Z", Utc(2026, 12, 26, 2, 25, 11, 1000000)},
        {"2026-12-26T02:25:11Z", Utc(2026, 12, 26, 2, 25, 11)},
        {"2026-12-26T03:25:11.1234567+01:00", Utc(2026, 12, 26, 2, 25, 11, 1234567)},
        {"2026-12-25T21:25:11-05:00", Utc(2026, 12, 26, 2, 25, 11)},
        {"2026-01-01T00:30:00+14:00", Utc(2025, 12, 31, 10, 30, 0)},
        {"2024-02-29T00:00:00Z", Utc(2024, 2, 29, 0, 0, 0)},
        // Rejected:
        {"", std::nullopt},
        {"2026-12-26T02:25:11", std::nullopt},          // no zone
        {"2026-12-26 02:25:11Z", std::nullopt},         // space for T
        {"2026-12-26T02:25:11.Z", std::nullopt},        // dot without digits
        {"2026-12-26T02:25:11.12345678Z", std::nullopt}, // eight digits
        {"2026-12-26T02:25:11.1234567z", std::nullopt},
        {"2026-12-26T02:25:11.1234567Z ", std::nullopt},
        {"2026-12-26T02:25:11+0100", std::nullopt},
        {"2026-12-26T02:25:11+15:00", std::nullopt},
        {"2026-12-26T02:25:11+01:60", std::nullopt},
        {"2026-13-01T00:00:00Z", std::nullopt},
        {"2026-00-01T00:00:00Z", std::nullopt},
        {"2025-02-29T00:00:00Z", std::nullopt},
        {"2026-04-31T00:00:00Z", std::nullopt},
        {"2026-12-26T24:00:00Z", std::nullopt},
        {"2026-12-26T23:60:00Z", std::nullopt},
        {"2026-12-26T23:59:60Z", std::nullopt},
        {"0000-01-01T00:00:00Z", std::nullopt},
        {"0001-01-01T00:00:00.0000000Z", std::nullopt}, // beyond the clock's range
        {"9999-12-31T23:59:59.9999999Z", std::nullopt},
        {"26-12-26T02:25:11Z", std::nullopt},
        {"2026-1-26T02:25:11Z", std::nullopt},
        {"2026-12-26T02:25", std::nullopt},
        {"+026-12-26T02:25:11Z", std::nullopt},
        {"garbage", std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(InvariantFormat::ParseRoundTrip(row.text), row.expected) << '"' << row.text << '"';
    // The explicit length 21 takes in the NUL after the 20 visible characters; a table row, being
    // a C string, would end before it.
    EXPECT_EQ(InvariantFormat::ParseRoundTrip(std::string_view("2026-12-26T02:25:11Z\0", 21)), std::nullopt);
}

TEST(InvariantFormatTest, RoundTripParseReachesTheClocksEndsToTheTick) {
    // A clock counting int64 nanoseconds ends at .854775807 of this second, so tick 8547758 fits
    // and 8547759 does not. The lower end is .145224192, which admits 1452242 but not 1452241.
    EXPECT_EQ(InvariantFormat::ParseRoundTrip("2262-04-11T23:47:16.8547758Z"), Utc(2262, 4, 11, 23, 47, 16, 8547758));
    EXPECT_EQ(InvariantFormat::ParseRoundTrip("2262-04-11T23:47:16.8547759Z"), std::nullopt);
    EXPECT_EQ(InvariantFormat::ParseRoundTrip("1677-09-21T00:12:43.1452242Z"), Utc(1677, 9, 21, 0, 12, 43, 1452242));
    EXPECT_EQ(InvariantFormat::ParseRoundTrip("1677-09-21T00:12:43.1452241Z"), std::nullopt);
    // An offset can bring a wall clock beyond the range back into it, and the reverse.
    EXPECT_EQ(InvariantFormat::ParseRoundTrip("2262-04-12T09:47:16+14:00"), Utc(2262, 4, 11, 19, 47, 16));
    // Subtracting the offset of -01:00 gives midnight, past the end at 23:47:16.
    EXPECT_EQ(InvariantFormat::ParseRoundTrip("2262-04-11T23:00:00-01:00"), std::nullopt);
}

TEST(InvariantFormatTest, RoundTripParseTakesAZonelessTextAtTheGivenOffset) {
    struct Row {
        const char* text;
        int offsetMinutes;
        std::optional<TimePoint> expected;
    };
    // The given offset counts only where the text has no zone. 08:00 on April 12 at 600 minutes is
    // 22:00 on April 11, inside the range; 23:00 at -600 is 09:00 the next day, outside it.
    const Row rows[] = {
        {"2026-12-26T03:25:11.1234567", 60, Utc(2026, 12, 26, 2, 25, 11, 1234567)},
        {"2026-12-25T21:25:11", -300, Utc(2026, 12, 26, 2, 25, 11)},
        {"2026-12-26T02:25:11", 0, Utc(2026, 12, 26, 2, 25, 11)},
        {"2026-12-26T03:25:11Z", 60, Utc(2026, 12, 26, 3, 25, 11)},           // a zone of its own wins
        {"2026-12-26T03:25:11-01:00", 60, Utc(2026, 12, 26, 4, 25, 11)},
        {"2262-04-12T08:00:00", 600, Utc(2262, 4, 11, 22, 0, 0)},              // only the instant must fit
        {"2262-04-11T23:00:00", -600, std::nullopt},
        {"1677-09-21T01:00:00", 120, std::nullopt},
        {"2026-12-26T03:25", 60, std::nullopt},
        {"2026-12-26T03:25:11.", 60, std::nullopt},
        {"2026-12-26T03:25:11 ", 60, std::nullopt},
        {"", 60, std::nullopt},
    };
    for (const auto& row : rows)
        EXPECT_EQ(InvariantFormat::ParseRoundTrip(row.text, minutes(row.offsetMinutes)), row.expected)
            << '"' << row.text << "\" at " << row.offsetMinutes;
}

TEST(InvariantFormatTest, RoundTripParseNeverReadsPastTheText) {
    const std::string full = "2026-12-26T03:25:11.1234567+01:00";
    // Uses the form without an offset, since with one the 19-character prefix would be a complete
    // time.
    for (std::size_t n = 0; n < full.size(); ++n) {
        // A copy of exactly n bytes, so a sanitizer sees any read beyond it.
        std::string prefix = full.substr(0, n);
        // None of the prefixes carries a whole zone.
        EXPECT_EQ(InvariantFormat::ParseRoundTrip(prefix), std::nullopt) << prefix;
    }
}

TEST(InvariantFormatTest, GeneralDateTimeTable) {
    struct Row {
        local_seconds wallClock;
        const char* text;
    };
    // Builds local_seconds, which count whole seconds and so reach years that a 64-bit nanosecond
    // clock cannot.
    auto at = [](int y, unsigned mo, unsigned d, int h, int mi, int s) {
        return local_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} + seconds{s};
    };
    const Row rows[] = {
        {at(2024, 7, 4, 18, 5, 9), "07/04/2024 18:05:09"},
        {at(2026, 12, 26, 0, 0, 0), "12/26/2026 00:00:00"},
        {at(2000, 2, 29, 23, 59, 59), "02/29/2000 23:59:59"},
        {at(1960, 1, 2, 3, 4, 5), "01/02/1960 03:04:05"},
        {at(9999, 12, 31, 23, 59, 59), "12/31/9999 23:59:59"},
        {at(1, 1, 1, 0, 0, 0), "01/01/0001 00:00:00"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(InvariantFormat::GeneralDateTime(row.wallClock), row.text);
        EXPECT_EQ(InvariantFormat::ParseGeneralDateTime(row.text), row.wallClock) << row.text;
    }
    // Fractions of a second are dropped when written.
    EXPECT_EQ(InvariantFormat::GeneralDateTime(at(2024, 7, 4, 18, 5, 9) + milliseconds(999)),
              "07/04/2024 18:05:09");
}

TEST(InvariantFormatTest, GeneralDateTimeRejectsMalformedText) {
    // Fields have fixed widths, so 7/4/2024 fails; trailing text, a 12-hour clock and the year 0
    // fail as well.
    const char* rejected[] = {
        "",
        "7/4/2024 18:05:09",
        "07/04/2024 6:05:09 PM",
        "07/04/2024T18:05:09",
        "07/04/2024 18:05",
        "07/04/2024 18:05:09Z",
        "07/04/2024 18:05:09 ",
        "13/04/2024 18:05:09",
        "02/30/2024 18:05:09",
        "02/29/2023 18:05:09",
        "07/04/2024 24:00:00",
        "07/04/2024 18:60:00",
        "07/04/2024 18:05:60",
        "07/04/0000 18:05:09",
        "2024-07-04T18:05:09.0000000Z",
        "ab/cd/efgh ij:kl:mn",
    };
    for (const char* text : rejected)
        EXPECT_EQ(InvariantFormat::ParseGeneralDateTime(text), std::nullopt) << text;
    const std::string full = "07/04/2024 18:05:09";
    // Even the longest prefix, one digit short in the seconds, must be refused.
    for (std::size_t n = 0; n < full.size(); ++n) {
        std::string prefix = full.substr(0, n);
        EXPECT_EQ(InvariantFormat::ParseGeneralDateTime(prefix), std::nullopt) << prefix;
    }
}

} // namespace
} // namespace Ostrel::Text
