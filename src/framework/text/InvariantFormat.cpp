#include "framework/text/InvariantFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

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
    pos += count;
    return value;
}

bool Literal(std::string_view text, std::size_t& pos, char c) {
    if (pos >= text.size() || text[pos] != c) return false;
    ++pos;
    return true;
}

struct Fields {
    int year, month, day, hour, minute, second;
};

// The calendar day of valid fields, or nullopt for an impossible date or time of day.
std::optional<sys_days> DayOf(const Fields& f) {
    if (f.year < 1 || f.hour > 23 || f.minute > 59 || f.second > 59) return std::nullopt;
    year_month_day ymd{year{f.year}, month{static_cast<unsigned>(f.month)},
                       day{static_cast<unsigned>(f.day)}};
    if (!ymd.ok()) return std::nullopt;
    return sys_days{ymd};
}

std::optional<Fields> ReadRoundTripFields(std::string_view text, std::size_t& pos) {
    auto y = Digits(text, pos, 4);
    if (!y || !Literal(text, pos, '-')) return std::nullopt;
    auto mo = Digits(text, pos, 2);
    if (!mo || !Literal(text, pos, '-')) return std::nullopt;
    auto d = Digits(text, pos, 2);
    if (!d || !Literal(text, pos, 'T')) return std::nullopt;
    auto h = Digits(text, pos, 2);
    if (!h || !Literal(text, pos, ':')) return std::nullopt;
    auto mi = Digits(text, pos, 2);
    if (!mi || !Literal(text, pos, ':')) return std::nullopt;
    auto s = Digits(text, pos, 2);
    if (!s) return std::nullopt;
    return Fields{*y, *mo, *d, *h, *mi, *s};
}

void WriteFields(char* out, std::size_t size, sys_time<Ticks> t, bool roundTrip) {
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
        if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
        out.push_back(digits[i]);
    }
    return out;
}

std::string InvariantFormat::N0(double value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    double rounded = std::round(value);
    if (rounded == 0) return "0";
    // An integral double prints exactly with no decimals (the largest needs 309 digits).
    char digits[330];
    int n = std::snprintf(digits, sizeof digits, "%.0f", rounded);
    return GroupThousands(std::string_view(digits, static_cast<std::size_t>(n)));
}

std::string InvariantFormat::RoundTrip(TimePoint utc) {
    char out[40];
    WriteFields(out, sizeof out, floor<Ticks>(utc), true);
    return std::string(out) + "Z";
}

std::string InvariantFormat::RoundTrip(TimePoint instant, std::chrono::minutes utcOffset) {
    char out[40];
    WriteFields(out, sizeof out, floor<Ticks>(instant) + utcOffset, true);
    auto total = utcOffset.count();
    char zone[48];
    std::snprintf(zone, sizeof zone, "%c%02lld:%02lld", total < 0 ? '-' : '+',
                  static_cast<long long>(std::llabs(total) / 60),
                  static_cast<long long>(std::llabs(total) % 60));
    return std::string(out) + zone;
}

std::optional<InvariantFormat::TimePoint> InvariantFormat::ParseRoundTrip(std::string_view text) {
    std::size_t pos = 0;
    auto fields = ReadRoundTripFields(text, pos);
    if (!fields) return std::nullopt;
    auto dayPoint = DayOf(*fields);
    if (!dayPoint) return std::nullopt;

    std::int64_t fraction = 0;
    if (Literal(text, pos, '.')) {
        std::size_t count = 0;
        while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9' && count < 8) {
            fraction = fraction * 10 + (text[pos] - '0');
            ++pos;
            ++count;
        }
        if (count == 0 || count > 7) return std::nullopt;
        for (; count < 7; ++count) fraction *= 10;
    }

    minutes offset{0};
    if (Literal(text, pos, 'Z')) {
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        int sign = text[pos] == '-' ? -1 : 1;
        ++pos;
        auto h = Digits(text, pos, 2);
        if (!h || !Literal(text, pos, ':')) return std::nullopt;
        auto m = Digits(text, pos, 2);
        if (!m || *h > 14 || *m > 59) return std::nullopt;
        offset = minutes{sign * (*h * 60 + *m)};
    } else {
        return std::nullopt;
    }
    if (pos != text.size()) return std::nullopt;

    // Ticks cover the whole four-digit year range; the system clock's range is narrower.
    Ticks ticks = dayPoint->time_since_epoch() + hours{fields->hour} + minutes{fields->minute} +
                  seconds{fields->second} + Ticks{fraction} - offset;
    constexpr Ticks limit = duration_cast<Ticks>(TimePoint::duration::max());
    if (ticks > limit || ticks < -limit) return std::nullopt;
    return TimePoint{duration_cast<TimePoint::duration>(ticks)};
}

std::string InvariantFormat::GeneralDateTimeSeconds(std::chrono::local_seconds wallClock) {
    char out[40];
    WriteFields(out, sizeof out, sys_time<Ticks>{wallClock.time_since_epoch()}, false);
    return out;
}

std::optional<std::chrono::local_seconds> InvariantFormat::ParseGeneralDateTime(std::string_view text) {
    std::size_t pos = 0;
    auto mo = Digits(text, pos, 2);
    if (!mo || !Literal(text, pos, '/')) return std::nullopt;
    auto d = Digits(text, pos, 2);
    if (!d || !Literal(text, pos, '/')) return std::nullopt;
    auto y = Digits(text, pos, 4);
    if (!y || !Literal(text, pos, ' ')) return std::nullopt;
    auto h = Digits(text, pos, 2);
    if (!h || !Literal(text, pos, ':')) return std::nullopt;
    auto mi = Digits(text, pos, 2);
    if (!mi || !Literal(text, pos, ':')) return std::nullopt;
    auto s = Digits(text, pos, 2);
    if (!s || pos != text.size()) return std::nullopt;
    Fields f{*y, *mo, *d, *h, *mi, *s};
    auto dayPoint = DayOf(f);
    if (!dayPoint) return std::nullopt;
    return local_seconds{dayPoint->time_since_epoch() + hours{f.hour} + minutes{f.minute} +
                         seconds{f.second}};
}

} // namespace Ostrel::Text
