/*
 * Writes and reads numbers and date-times in a fixed, culture-free form. Both date parsers send a
 * pattern through ReadPattern, which moves one shared position along the text, and SecondsOf then
 * turns the raw fields into a time or refuses them. A text is accepted only if that position ends
 * exactly at its end. In the other direction the date writers meet in WriteFields, which splits a
 * count of 100-nanosecond ticks into calendar fields. No state is kept between calls.
 */
#include "framework/text/InvariantFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "framework/core/ClockTime.h"

namespace Ostrel::Text {
namespace {

using namespace std::chrono;
using Ticks = duration<std::int64_t, std::ratio<1, 10'000'000>>;

// Reads exactly `count` ASCII digits at `pos`, advancing it.
std::optional<int> Digits(std::string_view text, std::size_t& pos, std::size_t count) {
    if (pos + count > text.size()) return std::nullopt;
    int value = 0;
    for (std::size_t i = 0; i < count; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // Moved only after the whole run has been read, so a failed read leaves `pos` where it was.
    pos += count;
    return value;
}

// Steps over `c` only on a match. A failed try leaves `pos` alone, so a caller can test one
// alternative after another, as the zone parsing does with "Z", "+" and "-".
bool Literal(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

// Numbers as read from the text, not yet checked; SecondsOf decides whether they form a real date
// and time.
struct Fields {
    int year, month, day, hour, minute, second;
};

// Seconds since 1970-01-01 00:00:00 of valid fields, or nullopt for an impossible date or time.
std::optional<seconds> SecondsOf(const Fields& f) {
    // Digits never yields a negative number, so upper bounds are enough here. Year 0 needs its own
    // test because the calendar type accepts it. "24:00:00" and a leap second ":60" are refused.
    if (f.year < 1 || f.hour > 23 || f.minute > 59 || f.second > 59) return std::nullopt;
    year_month_day ymd{year{f.year}, month{static_cast<unsigned>(f.month)},
                       day{static_cast<unsigned>(f.day)}};
    // Knows month lengths and leap years: 29 February passes for 2024 and fails for 2023. It must
    // come before the sys_days conversion, which would carry such a day over into March.
    if (!ymd.ok()) return std::nullopt;
    return sys_days{ymd}.time_since_epoch() + hours{f.hour} + minutes{f.minute} + seconds{f.second};
}

// Reads the fields of a pattern made of digit runs (yyyy, MM, dd, HH, mm, ss) and literal
// characters, advancing `pos`.
std::optional<Fields> ReadPattern(std::string_view text, std::size_t& pos, std::string_view pattern) {
    Fields f{};
    for (std::size_t i = 0; i < pattern.size();) {
        char letter = pattern[i];
        std::size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == letter) ++run;
        // Letter case matters: 'M' is the month, 'm' the minute. A letter outside this list, such
        // as the 'T' of the round-trip pattern, yields null and is matched as itself.
        int* field = letter == 'y'   ? &f.year
                     : letter == 'M' ? &f.month
                     : letter == 'd' ? &f.day
                     : letter == 'H' ? &f.hour
                     : letter == 'm' ? &f.minute
                     : letter == 's' ? &f.second
                                     : nullptr;
        if (field) {
            // The run length is the exact digit count, so "MM" refuses "7" and needs "07".
            auto value = Digits(text, pos, run);
            if (!value) return std::nullopt;
            *field = *value;
        } else {
            for (std::size_t k = 0; k < run; ++k)
                if (!Literal(text, pos, letter)) return std::nullopt;
        }
        i += run;
    }
    return f;
}

void WriteFields(char* out, std::size_t size, sys_time<Ticks> t, bool roundTrip) {
    // Rounds down, not toward zero, so the time of day is never negative. One tick before 1970
    // becomes 1969-12-31 with 23:59:59.9999999.
    auto dayPoint = floor<days>(t);
    year_month_day ymd{dayPoint};
    hh_mm_ss<Ticks> tod{t - dayPoint};
    int y = static_cast<int>(ymd.year());
    unsigned mo = static_cast<unsigned>(ymd.month());
    unsigned d = static_cast<unsigned>(ymd.day());
    int h = static_cast<int>(tod.hours().count());
    int mi = static_cast<int>(tod.minutes().count());
    int s = static_cast<int>(tod.seconds().count());
    if (roundTrip)
        std::snprintf(out, size, "%04d-%02u-%02uT%02d:%02d:%02d.%07lld", y, mo, d, h, mi, s,
                      static_cast<long long>(tod.subseconds().count()));
    else
        std::snprintf(out, size, "%02u/%02u/%04d %02d:%02d:%02d", mo, d, y, h, mi, s);
}

} // namespace

std::string InvariantFormat::GroupThousands(std::string_view signedDigits) {
    bool negative = !signedDigits.empty() && signedDigits.front() == '-';
    std::string_view digits = negative ? signedDigits.substr(1) : signedDigits;
    std::string out;
    out.reserve(signedDigits.size() + digits.size() / 3);
    if (negative) out.push_back('-');
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // A comma goes in wherever a multiple of three digits is still to come. For "1234567" that
        // is before index 1 (6 left) and index 4 (3 left); the `i > 0` test keeps "123456" from
        // starting with one.
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string InvariantFormat::N0(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    // Rounded here because "%.0f" would normally take an exact half to the even neighbour and
    // print 2.5 as "2".
    double rounded = std::round(value);
    // -0.4 rounds to negative zero, which compares equal to 0, so it leaves here before "%.0f" can
    // print "-0".
    if (rounded == 0) return "0";
    // An integral double prints exactly with no decimals (the largest needs 309 digits).
    char digits[330];
    int n = std::snprintf(digits, sizeof digits, "%.0f", rounded);
    return GroupThousands(std::string_view(digits, static_cast<std::size_t>(n)));
}

std::string InvariantFormat::RoundTrip(TimePoint utc) {
    char out[40];
    // A clock finer than a tick loses the digits past the seventh; they are cut, not rounded up.
    WriteFields(out, sizeof out, floor<Ticks>(utc), true);
    return std::string(out) + "Z";
}

std::string InvariantFormat::RoundTrip(TimePoint instant, std::chrono::minutes utcOffset) {
    char out[40];
    // The fields show local time, so the offset is added before they are split. Adding it in ticks
    // leaves room for the shift even at the ends of the clock's own range.
    WriteFields(out, sizeof out, floor<Ticks>(instant) + utcOffset, true);
    auto total = utcOffset.count();
    char zone[48];
    // The sign is written apart from the absolute value. For -30 minutes the hour part is 0, which
    // would lose the minus; this way it gives "-00:30".
    std::snprintf(zone, sizeof zone, "%c%02lld:%02lld", total < 0 ? '-' : '+',
                  static_cast<long long>(std::llabs(total) / 60),
                  static_cast<long long>(std::llabs(total) % 60));
    return std::string(out) + zone;
}

std::optional<InvariantFormat::TimePoint> InvariantFormat::ParseRoundTrip(std::string_view text) {
    return ParseRoundTripAt(text, std::nullopt);
}

std::optional<InvariantFormat::TimePoint> InvariantFormat::ParseRoundTrip(std::string_view text,
                                                                          std::chrono::minutes zonelessOffset) {
    return ParseRoundTripAt(text, zonelessOffset);
}

std::optional<InvariantFormat::TimePoint> InvariantFormat::ParseRoundTripAt(std::string_view text,
                                                                            std::optional<minutes> zonelessOffset) {
    std::size_t pos = 0;
    auto fields = ReadPattern(text, pos, "yyyy-MM-ddTHH:mm:ss");
    auto sinceEpoch = fields ? SecondsOf(*fields) : std::nullopt;
    if (!sinceEpoch) return std::nullopt;

    std::int64_t fraction = 0;
    if (Literal(text, pos, '.')) {
        std::size_t count = 0;
        // Reads up to eight digits, one more than allowed, so that a text with too many is noticed
        // and refused below instead of being cut.
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && count < 8) {
            fraction = fraction * 10 + (text[pos] - '0');
            ++pos;
            ++count;
        }
        if (count == 0 || count > 7) return std::nullopt;
        // Scales the digits up to ticks: ".5" is read as 5 with a count of 1, and six more steps
        // make it 5000000 ticks, half a second.
        for (; count < 7; ++count) fraction *= 10;
    }

    minutes offset{0};
    // The default offset applies only when the text ends right after the time. Without a default,
    // the same text goes on to the zone tests and fails there.
    if (pos == text.size() && zonelessOffset) {
        offset = *zonelessOffset;
    } else if (!Literal(text, pos, 'Z')) {
        int sign = Literal(text, pos, '+') ? 1 : Literal(text, pos, '-') ? -1 : 0;
        if (sign == 0) return std::nullopt;
        auto h = Digits(text, pos, 2);
        if (!h || !Literal(text, pos, ':')) return std::nullopt;
        auto m = Digits(text, pos, 2);
        if (!m || *h > 14 || *m > 59) return std::nullopt;
        // The sign covers hours and minutes together: "-05:30" gives -(5 * 60 + 30) = -330
        // minutes.
        offset = minutes{sign * (*h * 60 + *m)};
    }
    if (pos != text.size()) return std::nullopt;

    // Ticks cover the whole four-digit year range; the system clock's range is narrower.
    return Ostrel::Core::ClockTime::FromLocal(local_time<Ticks>{*sinceEpoch + Ticks{fraction}}, offset);
}

std::string InvariantFormat::GeneralDateTimeSeconds(std::chrono::local_seconds wallClock) {
    char out[40];
    // Wrapped as a system time only because WriteFields takes that type; the count is unchanged
    // and no zone conversion takes place.
    WriteFields(out, sizeof out, sys_time<Ticks>{wallClock.time_since_epoch()}, false);
    return out;
}

std::optional<std::chrono::local_seconds> InvariantFormat::ParseGeneralDateTime(std::string_view text) {
    std::size_t pos = 0;
    auto fields = ReadPattern(text, pos, "MM/dd/yyyy HH:mm:ss");
    // ReadPattern stops at the end of its pattern, so text left over, even a single blank, has to
    // be refused here.
    if (!fields || pos != text.size()) return std::nullopt;
    auto sinceEpoch = SecondsOf(*fields);
    if (!sinceEpoch) return std::nullopt;
    return local_seconds{*sinceEpoch};
}

} // namespace Ostrel::Text
