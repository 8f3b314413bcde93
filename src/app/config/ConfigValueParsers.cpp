/*
 * Converts value texts to flags, numbers, date-times and lists without using the locale. The date
 * reader works as a cursor parser: UsDateTime owns the position `at`, and Field, Expect and
 * TimeOfDay move it forward past what they accept. Shape is checked first while reading; Compose
 * then checks that the numbers form a real date and time. Text left over after the last part makes
 * the whole date fail.
 */
#include "app/config/ConfigValueParsers.h"

#include "framework/text/CaseInsensitive.h"
#include "framework/text/InvariantFormat.h"
#include "framework/text/InvariantParse.h"

namespace ConfigValueParsers {

namespace {

// The range from tab to carriage return also covers line feed, vertical tab and form feed.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// Returns 0 when `at` is at or past the end, so callers need no bounds check of their own.
size_t Digits(std::string_view text, size_t at) {
    size_t end = at;
    while (end < text.size() && IsDigit(text[end])) ++end;
    return end - at;
}

// Reads an unsigned number of 1 to maxDigits digits at `at`, moving past it.
std::optional<int> Field(std::string_view text, size_t& at, size_t maxDigits) {
    size_t count = Digits(text, at);
    // A run that is too long is refused whole, not cut: "123" with maxDigits 2 fails and leaves
    // `at` unmoved. The small limits used here also keep the sum below within int.
    if (count == 0 || count > maxDigits) return std::nullopt;
    int value = 0;
    for (size_t i = 0; i < count; ++i) value = value * 10 + (text[at + i] - '0');
    at += count;
    return value;
}

bool Expect(std::string_view text, size_t& at, char c) {
    if (at >= text.size() || text[at] != c) return false;
    ++at;
    return true;
}

std::optional<DateTime> Compose(int year, int month, int day, int hour, int minute, int second) {
    using namespace std::chrono;
    year_month_day date{std::chrono::year(year), std::chrono::month(static_cast<unsigned>(month)),
                        std::chrono::day(static_cast<unsigned>(day))};
    // date.ok() refuses days the month lacks, such as 2/30, and knows leap years. Lower bounds
    // need no test, because Field yields no negative numbers.
    if (year < 1 || !date.ok() || hour > 23 || minute > 59 || second > 59) return std::nullopt;
    return local_days(date) + hours(hour) + minutes(minute) + seconds(second);
}

// "h:mm", "h:mm:ss", each optionally followed by " AM" or " PM" (any case).
bool TimeOfDay(std::string_view text, size_t& at, int& hour, int& minute, int& second) {
    auto h = Field(text, at, 2);
    if (!h || !Expect(text, at, ':')) return false;
    auto m = Field(text, at, 2);
    if (!m) return false;
    int s = 0;
    if (at < text.size() && text[at] == ':') {
        ++at;
        auto parsed = Field(text, at, 2);
        if (!parsed) return false;
        s = *parsed;
    }
    hour = *h;
    minute = *m;
    second = s;
    size_t mark = at;
    while (mark < text.size() && text[mark] == ' ') ++mark;
    // Only exactly two remaining characters are taken as a suffix. Anything else is left unread
    // with `at` before it, and UsDateTime then rejects the text.
    if (mark + 2 == text.size()) {
        auto suffix = Ostrel::Text::CaseInsensitive::ToUpper(text.substr(mark));
        if (suffix != "AM" && suffix != "PM") return false;
        // With a suffix the clock has 12 hours, so "15:04 PM" and "0:30 AM" are refused.
        if (hour < 1 || hour > 12) return false;
        // The remainder maps 12 to 0 before PM adds 12: 12 AM gives 0, 12 PM gives 12 and 3 PM
        // gives 15.
        hour = hour % 12 + (suffix == "PM" ? 12 : 0);
        at = text.size();
    }
    return true;
}

} // namespace

bool Flag(std::string_view text) { return text == "1" || text == "true"; }

std::optional<int32_t> Int32(std::string_view text) { return Ostrel::Text::InvariantParse::Integer<int32_t>(text); }

std::optional<double> Double(std::string_view text) { return Ostrel::Text::InvariantParse::Double(text); }

std::optional<DateTime> UsDateTime(std::string_view text) {
    text = Trim(text);
    size_t at = 0;
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // Exactly four leading digits select the ISO form; "12/26/2026" starts with two and takes the
    // other branch. This test also guarantees that the first Field call below succeeds, so y is
    // dereferenced without a check.
    if (Digits(text, 0) == 4) {
        auto y = Field(text, at, 4);
        if (!Expect(text, at, '-')) return std::nullopt;
        auto m = Field(text, at, 2);
        if (!m || !Expect(text, at, '-')) return std::nullopt;
        auto d = Field(text, at, 2);
        if (!d) return std::nullopt;
        year = *y, month = *m, day = *d;
        if (at < text.size() && (text[at] == 'T' || text[at] == ' ')) {
            ++at;
            if (!TimeOfDay(text, at, hour, minute, second)) return std::nullopt;
        }
    } else {
        auto m = Field(text, at, 2);
        if (!m || !Expect(text, at, '/')) return std::nullopt;
        auto d = Field(text, at, 2);
        if (!d || !Expect(text, at, '/')) return std::nullopt;
        auto y = Field(text, at, 4);
        if (!y) return std::nullopt;
        year = *y, month = *m, day = *d;
        if (at < text.size() && text[at] == ' ') {
            while (at < text.size() && text[at] == ' ') ++at;
            if (!TimeOfDay(text, at, hour, minute, second)) return std::nullopt;
        }
    }
    // Catches trailing text that the parts above did not consume, as in "12/26/2026x".
    if (at != text.size()) return std::nullopt;
    return Compose(year, month, day, hour, minute, second);
}

std::vector<std::string> TextList(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (char c : text)
        if (c != '[' && c != ']' && c != '"' && c != ' ') kept.push_back(Ostrel::Text::CaseInsensitive::ToLower(c));
    std::vector<std::string> pieces;
    size_t start = 0;
    for (;;) {
        // The loop ends only after storing the piece behind the last comma, so "a,,b" gives "a",
        // "" and "b", and "a," gives "a" and "". Quotes are already gone, so a comma inside them
        // splits too.
        size_t comma = kept.find(',', start);
        pieces.push_back(kept.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return pieces;
}

} // namespace ConfigValueParsers
