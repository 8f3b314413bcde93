#pragma once
// The conversions behind the configuration groups' typed readers, as pure functions of the
// value text. None depends on the device's locale; each returns std::nullopt for a text it does
// not accept and never throws.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ConfigValueParsers {

using DateTime = std::chrono::local_seconds;

// True only for "1" and "true", exactly.
bool Flag(std::string_view text);
// The invariant integer parse: decimal digits with an optional leading "+" or "-", blanks
// (space, tab, line breaks) allowed around; within the 32-bit range.
std::optional<int32_t> Int32(std::string_view text);
// The invariant float parse: "." as the decimal point and an optional exponent, blanks and a
// sign allowed around; finite. No thousands separators, no "NaN" or "Infinity".
std::optional<double> Double(std::string_view text);
// A date and time as written in the United States ("12/26/2026", "12/26/2026 3:04 PM",
// "12/26/2026 15:04:05") or in ISO form ("2026-12-26", "2026-12-26T15:04:05").
std::optional<DateTime> UsDateTime(std::string_view text);
// The smallest date-time, for a text that is not a date.
inline constexpr DateTime MinDateTime = DateTime::min();
// Drops every "[", "]", double quote and space, lower-cases the rest and splits at each comma,
// keeping empty pieces: "[\"ABC\", \"def\"]" gives {"abc", "def"}, "" gives {""}.
std::vector<std::string> TextList(std::string_view text);

} // namespace ConfigValueParsers
