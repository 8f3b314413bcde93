#pragma once
// The invariant-culture text forms shared by every area: "N0" numbers (thousands separators, no
// decimals), the round-trip date-time form "O" and the general date-time pattern
// "MM/dd/yyyy HH:mm:ss". Parsers return std::nullopt for any text they do not accept; they
// never throw.
#include <charconv>
#include <chrono>
#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Ostrel::Text {

struct InvariantFormat {
    using TimePoint = std::chrono::system_clock::time_point;

    // "N0": 1234567 -> "1,234,567", -1234 -> "-1,234".
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    static std::string N0(T value) {
        char digits[24];
        auto result = std::to_chars(digits, digits + sizeof digits, value);
        return GroupThousands(std::string_view(digits, static_cast<std::size_t>(result.ptr - digits)));
    }
    // Rounds half away from zero first (2.5 -> "3", -2.5 -> "-3"); a value that rounds to zero
    // is "0", never "-0". NaN and the infinities give "NaN", "Infinity" and "-Infinity".
    static std::string N0(double value);

    // "O" of a UTC instant, with seven fractional digits: "2026-12-26T02:25:11.1234567Z".
    static std::string RoundTrip(TimePoint utc);
    // "O" of the same instant as local time at the given offset from UTC:
    // "2026-12-26T03:25:11.1234567+01:00".
    static std::string RoundTrip(TimePoint instant, std::chrono::minutes utcOffset);
    // Reads "yyyy-MM-ddTHH:mm:ss", optionally "." and 1 to 7 fractional digits, then "Z" or an
    // offset "+hh:mm" / "-hh:mm", and returns the UTC instant. Texts without a zone, with
    // impossible dates or times, or beyond the clock's range (about 1678 to 2261) give nullopt.
    static std::optional<TimePoint> ParseRoundTrip(std::string_view text);
    // The same, except that a text without a zone is a wall-clock time `zonelessOffset` ahead of
    // UTC.
    static std::optional<TimePoint> ParseRoundTrip(std::string_view text, std::chrono::minutes zonelessOffset);

    // The general pattern "MM/dd/yyyy HH:mm:ss" of a wall-clock time (no zone; whole seconds,
    // fractions dropped): "07/04/2024 18:05:09". The caller decides which zone the fields are in
    // and takes them to the clock with Core::ClockTime::FromLocal.
    template <class Duration>
    static std::string GeneralDateTime(std::chrono::local_time<Duration> wallClock) {
        return GeneralDateTimeSeconds(std::chrono::floor<std::chrono::seconds>(wallClock));
    }
    static std::optional<std::chrono::local_seconds> ParseGeneralDateTime(std::string_view text);

    // "-" when negative, then the decimal digits grouped by "," in threes from the right.
    static std::string GroupThousands(std::string_view signedDigits);

private:
    static std::string GeneralDateTimeSeconds(std::chrono::local_seconds wallClock);
    static std::optional<TimePoint> ParseRoundTripAt(std::string_view text,
                                                     std::optional<std::chrono::minutes> zonelessOffset);
};

} // namespace Ostrel::Text
