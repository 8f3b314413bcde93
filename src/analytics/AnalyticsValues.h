#pragma once
// Values the reports compute from texts other areas hand over: dates, prices and times. All
// read with the invariant culture; none throws.
#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace Morrowgate::KestroCasino::Analytics {

// A date and time as the invariant culture reads it: the round-trip form with or without a
// zone, with "T" or a space between date and time, or "MM/dd/yyyy HH:mm:ss". A text without a
// zone is local time, and this client keeps its local time in UTC. Nothing for a date beyond the
// clock's range.
std::optional<std::chrono::system_clock::time_point> ParseInvariantDateTime(std::string_view text);

// Whole seconds since 1970 of the profile's creation date; "-" when it does not parse.
std::string CreationSeconds(std::string_view createAt);

// Days from the profile's creation date to now, in the default text form of a double; "-"
// when the date does not parse or lies further from now than the clock's durations reach.
std::string DaysSince(std::string_view createAt, std::chrono::system_clock::time_point now);

// The secondary bonus's next time: its Unix seconds when the text is a date whose seconds are
// not 0, else the text unchanged.
std::string NextSecondaryBonusText(const std::string& time);

// A price as en-US reads a currency amount ("$1,299.99": an optional "$", thousands separators,
// a decimal point; no sign, no white space), rounded to cents with halves to even and narrowed
// to single precision; 0 when it does not parse.
float RevenueCost(std::string_view price);

} // namespace Morrowgate::KestroCasino::Analytics
