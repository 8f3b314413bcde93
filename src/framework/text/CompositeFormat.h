#pragma once
// Composite format texts: "{0} of {1}" filled with values, "{{" and "}}" for literal braces,
// "{0,5}" / "{0,-5}" to pad to a width on the left / right. A format string after ":" in a
// placeholder ("{0:N0}") is accepted but not applied: callers format the value first.
#include "framework/text/InvariantFormat.h"

#include <charconv>
#include <chrono>
#include <optional>
#include <ostream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Ostrel::Text {

// The text of one value: texts as they are, booleans "true" / "false", numbers in their
// shortest round-trip decimal form, enumerations as their number, system-clock times in the
// round-trip form "O", anything else through its stream output.
template <class T>
std::string ToText(const T& value) {
    using V = std::remove_cv_t<T>;
    if constexpr (std::is_same_v<V, const char*> || std::is_same_v<V, char*>) {
        return value ? std::string(value) : std::string();
    } else if constexpr (std::is_convertible_v<const T&, std::string_view>) {
        return std::string(std::string_view(value));
    } else if constexpr (std::is_same_v<V, bool>) {
        return value ? "true" : "false";
    } else if constexpr (std::is_same_v<V, char>) {
        return std::string(1, value);
    } else if constexpr (std::is_enum_v<V>) {
        return ToText(static_cast<std::underlying_type_t<V>>(value));
    } else if constexpr (std::is_arithmetic_v<V>) {
        char digits[64];
        auto result = std::to_chars(digits, digits + sizeof digits, value);
        return std::string(digits, result.ptr);
    } else if constexpr (std::is_same_v<V, std::chrono::system_clock::time_point>) {
        return InvariantFormat::RoundTrip(value);
    } else {
        std::ostringstream out;
        out << value;
        return out.str();
    }
}

// nullopt when the format is malformed (a lone brace, a bad placeholder) or names a value that
// was not given.
std::optional<std::string> CompositeFormat(std::string_view format, std::span<const std::string> values);

template <class... Values>
std::optional<std::string> Format(std::string_view format, const Values&... values) {
    const std::vector<std::string> texts{ToText(values)...};
    return CompositeFormat(format, texts);
}

} // namespace Ostrel::Text
