/*
 * Reads integers, floats and booleans from text without using a locale. A float takes two steps:
 * Plain checks the grammar and rewrites the text for from_chars, then ParseFloat converts it and
 * falls back on the noted sign and magnitude when the value is out of range. An integer is read as
 * a sign and a 64-bit magnitude, which the Integer template in the header narrows to the target
 * type.
 */
#include "framework/text/InvariantParse.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "framework/text/CaseInsensitive.h"

namespace Ostrel::Text {
namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The result is a view into the caller's text, valid only as long as that text is.
std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// A float text rewritten in the plain form from_chars reads ("-1234.5e-3": no blanks, "+" or
// separators), with the decimal exponent of its first significant digit plus one (above 0 for a
// value of 1 or more), to tell an underflow from an overflow when from_chars refuses the value.
struct PlainFloat {
    std::string text;
    bool negative = false;
    long long magnitude = 0;
};

std::optional<PlainFloat> Plain(std::string_view text, InvariantParse::FloatStyle style) {
    using Style = InvariantParse::FloatStyle;
    if (style != Style::Exact) text = TrimBlanks(text);
    PlainFloat out;
    out.text.reserve(text.size());
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '-' || (style != Style::Exact && text[at] == '+'))) {
        out.negative = text[at] == '-';
        if (out.negative) out.text.push_back('-');
        // A "+" is stepped over but not copied, since from_chars does not accept one.
        ++at;
    }
    std::size_t whole = 0, fraction = 0;
    long long significantWhole = 0, zerosAfterPoint = 0;
    bool significant = false;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (IsDigit(c)) {
            out.text.push_back(c);
            ++whole;
            if (c != '0') significant = true;
            // Leading zeros are not counted: "007" has one significant whole digit.
            if (significant) ++significantWhole;
        } else if (style == Style::FloatAndThousands && c == ',' && whole > 0) {
            // Separators are dropped whatever the group size, so "12,34" becomes "1234". A comma
            // before the first digit ends the loop with no digit read, and the text is refused.
            continue;
        } else {
            break;
        }
    }
    if (at < text.size() && text[at] == '.') {
        out.text.push_back('.');
        for (++at; at < text.size() && IsDigit(text[at]); ++at) {
            out.text.push_back(text[at]);
            ++fraction;
            // Counts only zeros ahead of the first significant digit, so it has to run before the
            // flag is set below: "0.050" counts one.
            if (!significant && text[at] == '0') ++zerosAfterPoint;
            if (text[at] != '0') significant = true;
        }
    }
    // One digit on either side of the point is enough, so ".5" and "5." pass while "", "-" and "."
    // do not.
    if (whole + fraction == 0) return std::nullopt;
    long long exponent = 0;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t mark = at + 1;
        bool negativeExponent = false;
        if (mark < text.size() && (text[mark] == '+' || text[mark] == '-')) negativeExponent = text[mark++] == '-';
        const std::size_t first = mark;
        // The cap keeps a very long exponent from overflowing this number. It affects only the
        // magnitude, as the digits themselves are copied in full below.
        for (; mark < text.size() && IsDigit(text[mark]); ++mark)
            exponent = std::min(exponent * 10 + (text[mark] - '0'), 1'000'000'000LL);
        // An exponent mark needs at least one digit: "1e" and "1e+" are refused.
        if (mark == first) return std::nullopt;
        out.text += negativeExponent ? "e-" : "e";
        out.text.append(text.substr(first, mark - first));
        if (negativeExponent) exponent = -exponent;
        at = mark;
    }
    if (at != text.size()) return std::nullopt;
    // Examples: "1234.5" gives 4, "0.05" gives -1 and "1234.5e-3" gives 4 - 3 = 1.
    out.magnitude = (significantWhole > 0 ? significantWhole : -zerosAfterPoint) + exponent;
    return out;
}

template <class T>
std::optional<T> ParseFloat(std::string_view text, InvariantParse::FloatStyle style) {
    auto plain = Plain(text, style);
    if (!plain) return std::nullopt;
    T value{};
    const char* end = plain->text.data() + plain->text.size();
    auto [stop, error] = std::from_chars(plain->text.data(), end, value);
    // This error covers values both too large and too small, so the magnitude decides. "1e400" has
    // 401 and is refused; "-1e-400" has -399 and becomes -0.
    if (error == std::errc::result_out_of_range) {
        if (plain->magnitude > 0) return std::nullopt;
        return plain->negative ? -T(0) : T(0);
    }
    if (error != std::errc() || stop != end || !std::isfinite(value)) return std::nullopt;
    return value;
}

} // namespace

std::optional<InvariantParse::SignedMagnitude> InvariantParse::ParseInteger(std::string_view text,
                                                                            IntegerStyle style) {
    if (style == IntegerStyle::Integer) text = TrimBlanks(text);
    // Keeping the sign apart lets the magnitude use all 64 bits, and lets it hold the lowest value
    // of a signed type, which is one larger in size than the highest.
    SignedMagnitude out{false, 0};
    std::size_t at = 0;
    if (!text.empty() && (text[0] == '-' || (style == IntegerStyle::Integer && text[0] == '+'))) {
        out.negative = text[0] == '-';
        at = 1;
    }
    // Refuses an empty text and a lone sign.
    if (at == text.size()) return std::nullopt;
    for (; at < text.size(); ++at) {
        if (!IsDigit(text[at])) return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(text[at] - '0');
        // Tested before multiplying, so the magnitude never wraps. With 1844674407370955161 read
        // so far, a next digit 5 still fits (the 64-bit maximum) and a 6 is refused.
        if (out.magnitude > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return std::nullopt;
        out.magnitude = out.magnitude * 10 + digit;
    }
    return out;
}

std::optional<double> InvariantParse::Double(std::string_view text, FloatStyle style) {
    return ParseFloat<double>(text, style);
}

std::optional<float> InvariantParse::Single(std::string_view text, FloatStyle style) {
    return ParseFloat<float>(text, style);
}

std::optional<bool> InvariantParse::Boolean(std::string_view text) {
    text = TrimBlanks(text);
    if (CaseInsensitive::Equals(text, "true")) return true;
    if (CaseInsensitive::Equals(text, "false")) return false;
    return std::nullopt;
}

} // namespace Ostrel::Text
