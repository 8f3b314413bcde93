#pragma once
// The invariant-culture reading of numbers and booleans from text, the one helper every area
// uses. Each parse returns std::nullopt for a text it does not accept (and for a number outside
// the target type); none throws and none depends on the device's locale.
//
// Blanks are space, tab, line feed, vertical tab, form feed and carriage return. Digits are the
// ASCII digits; the decimal point is "." and the thousands separator ",".
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>
#include <type_traits>

namespace Ostrel::Text {

struct InvariantParse {
    enum class IntegerStyle {
        // The platform's integer style: blanks around, a leading "+" or "-", then digits:
        // " 42 ", "+7", "-3". No separators, no decimal point.
        Integer,
        // Only digits, a leading "-" allowed, nothing around them: for our own exact formats.
        Exact,
    };
    enum class FloatStyle {
        // The platform's float style: blanks around, a leading "+" or "-", digits with an
        // optional "." (".5" and "5." too) and an optional exponent ("1e3", "2.5E-2").
        Float,
        // Float, and "," anywhere among the digits before the point once one digit has been
        // seen ("1,000.5", "12,34"): the style of the platform's default float parse.
        FloatAndThousands,
        // Float without blanks or "+": for our own exact formats.
        Exact,
    };

    template <std::integral T>
        requires(!std::same_as<T, bool>)
    static std::optional<T> Integer(std::string_view text, IntegerStyle style = IntegerStyle::Integer) {
        auto parsed = ParseInteger(text, style);
        if (!parsed) return std::nullopt;
        if constexpr (std::is_signed_v<T>) {
            if (parsed->negative) {
                constexpr auto limit = static_cast<std::uint64_t>(std::numeric_limits<T>::max()) + 1;
                if (parsed->magnitude > limit) return std::nullopt;
                if (parsed->magnitude == limit) return std::numeric_limits<T>::min();
                return static_cast<T>(-static_cast<std::int64_t>(parsed->magnitude));
            }
            if (parsed->magnitude > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
            return static_cast<T>(parsed->magnitude);
        } else {
            if (parsed->negative && parsed->magnitude != 0) return std::nullopt;
            if (parsed->magnitude > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) return std::nullopt;
            return static_cast<T>(parsed->magnitude);
        }
    }

    // Finite values only: "NaN", "Infinity" and numbers beyond the type's range are refused; a
    // number too small for the type reads as 0 with its sign.
    static std::optional<double> Double(std::string_view text, FloatStyle style = FloatStyle::Float);
    // Rounded once, straight to single precision.
    static std::optional<float> Single(std::string_view text, FloatStyle style = FloatStyle::Float);

    // "true" or "false" in any letter case, blanks around allowed.
    static std::optional<bool> Boolean(std::string_view text);

private:
    struct SignedMagnitude {
        bool negative;
        std::uint64_t magnitude;
    };
    static std::optional<SignedMagnitude> ParseInteger(std::string_view text, IntegerStyle style);
};

} // namespace Ostrel::Text
