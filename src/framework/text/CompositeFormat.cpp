/*
 * Expands numbered placeholders with optional width and format parts, using values that are
 * already text. One pass copies plain characters, unescapes doubled braces and parses each
 * placeholder with a shared position that the helpers advance. Any malformed placeholder or index
 * out of range drops the partial output and returns nullopt, leaving the fallback to the caller.
 */
#include "framework/text/CompositeFormat.h"

namespace Ostrel::Text {
namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a run of digits at `pos` as a bounded number; nullopt when there is none.
std::optional<std::size_t> Number(std::string_view text, std::size_t& pos) {
    std::size_t start = pos, value = 0;
    while (pos < text.size() && IsDigit(text[pos])) {
        // Tested before the multiplication, so an accepted number stays at or below 10,000,009 and
        // cannot overflow, however many digits follow.
        if (value > 1'000'000) return std::nullopt;
        value = value * 10 + static_cast<std::size_t>(text[pos] - '0');
        ++pos;
    }
    if (pos == start) return std::nullopt;
    return value;
}

void SkipSpaces(std::string_view text, std::size_t& pos) {
    while (pos < text.size() && text[pos] == ' ') ++pos;
}

} // namespace

std::optional<std::string> CompositeFormat(std::string_view format, std::span<const std::string> values) {
    std::string out;
    out.reserve(format.size());
    for (std::size_t pos = 0; pos < format.size();) {
        char c = format[pos];
        if (c == '}') {
            // A closing brace outside a placeholder must be doubled; a single one fails the whole
            // text.
            if (pos + 1 >= format.size() || format[pos + 1] != '}') return std::nullopt;
            out.push_back('}');
            pos += 2;
            continue;
        }
        if (c != '{') {
            out.push_back(c);
            ++pos;
            continue;
        }
        if (pos + 1 < format.size() && format[pos + 1] == '{') {
            out.push_back('{');
            pos += 2;
            continue;
        }
        ++pos;
        auto index = Number(format, pos);
        if (!index || *index >= values.size()) return std::nullopt;
        SkipSpaces(format, pos);
        long width = 0;
        if (pos < format.size() && format[pos] == ',') {
            ++pos;
            SkipSpaces(format, pos);
            bool left = pos < format.size() && format[pos] == '-';
            if (left) ++pos;
            auto w = Number(format, pos);
            if (!w) return std::nullopt;
            // The sign carries the alignment: for "ab", a width of 5 gives three spaces and then
            // the text, while -5 puts the spaces after it.
            width = left ? -static_cast<long>(*w) : static_cast<long>(*w);
            SkipSpaces(format, pos);
        }
        if (pos < format.size() && format[pos] == ':') {
            // The part after the colon is skipped, not applied, since the value is already text:
            // "{0:N2}" writes the same as "{0}".
            while (pos < format.size() && format[pos] != '}') {
                if (format[pos] == '{') return std::nullopt;
                ++pos;
            }
        }
        if (pos >= format.size() || format[pos] != '}') return std::nullopt;
        ++pos;
        const std::string& value = values[*index];
        auto pad = static_cast<std::size_t>(width < 0 ? -width : width);
        // Width is a minimum, so a longer value is written whole; the size test also keeps the
        // unsigned subtraction from wrapping.
        if (width > 0 && value.size() < pad) out.append(pad - value.size(), ' ');
        out += value;
        if (width < 0 && value.size() < pad) out.append(pad - value.size(), ' ');
    }
    return out;
}

} // namespace Ostrel::Text
