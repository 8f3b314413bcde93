/*
 * Turns date and price texts into the values reports carry. The date helpers all go through
 * ParseInvariantDateTime, which reads a time without a zone as UTC, and each has its own fallback
 * for unreadable text. RevenueCost works on decimal digits and converts to float only at the end.
 */
#include "analytics/AnalyticsValues.h"

#include <algorithm>

#include "framework/core/ClockTime.h"
#include "framework/text/CompositeFormat.h"
#include "framework/text/InvariantFormat.h"
#include "framework/text/InvariantParse.h"

namespace Morrowgate::KestroCasino::Analytics {
namespace {

using Ostrel::Text::InvariantFormat;
using TimePoint = std::chrono::system_clock::time_point;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Does the round-trip text end in a zone ("Z" or "+hh:mm" / "-hh:mm" after the time)?
bool HasZone(std::string_view text) {
    if (!text.empty() && (text.back() == 'Z' || text.back() == 'z')) return true;
    // The sign is looked for only from the 'T' on, since the hyphens in the date would otherwise
    // pass for an offset.
    const auto t = text.find('T');
    return t != std::string_view::npos && text.find_first_of("+-", t) != std::string_view::npos;
}

} // namespace

std::optional<TimePoint> ParseInvariantDateTime(std::string_view text) {
    std::string roundTrip(text);
    // Index 10 is the place right after a yyyy-MM-dd date, so a space there becomes the round-trip
    // separator.
    if (roundTrip.size() > 10 && roundTrip[10] == ' ') roundTrip[10] = 'T';
    if (auto parsed = InvariantFormat::ParseRoundTrip(roundTrip)) return parsed;
    if (!HasZone(roundTrip))
        if (auto parsed = InvariantFormat::ParseRoundTrip(roundTrip + "Z")) return parsed;
    // The last attempt uses the original text, not the copy with the 'T', and a zero offset.
    if (auto local = InvariantFormat::ParseGeneralDateTime(text))
        return Ostrel::Core::ClockTime::FromLocal(*local, std::chrono::minutes(0));
    return std::nullopt;
}

std::string CreationSeconds(std::string_view createAt) {
    const auto created = ParseInvariantDateTime(createAt);
    if (!created) return "-";
    return std::to_string(std::chrono::duration_cast<std::chrono::seconds>(created->time_since_epoch()).count());
}

// The result keeps its fraction: 36 hours is 1.5 days. A failed parse or a difference that cannot
// be formed gives "-".
std::string DaysSince(std::string_view createAt, TimePoint now) {
    const auto created = ParseInvariantDateTime(createAt);
    const auto age = created ? Ostrel::Core::ClockTime::Difference(now, *created) : std::nullopt;
    if (!age) return "-";
    const double days = std::chrono::duration<double, std::ratio<86400>>(*age).count();
    return Ostrel::Text::ToText(days);
}

std::string NextSecondaryBonusText(const std::string& time) {
    const auto parsed = ParseInvariantDateTime(time);
    if (!parsed) return time;
    // Floor rounds down before 1970 too: half a second before the epoch is -1, where the cast in
    // CreationSeconds would give 0.
    const auto seconds = std::chrono::floor<std::chrono::seconds>(parsed->time_since_epoch()).count();
    return seconds == 0 ? time : std::to_string(seconds);
}

// Returns 0 for anything it cannot read, including a minus sign, so callers cannot tell that from
// a price of zero.
float RevenueCost(std::string_view price) {
    std::string_view rest = price;
    if (!rest.empty() && rest.front() == '$') rest.remove_prefix(1);
    std::string whole, fraction;
    bool point = false, digitSinceComma = false;
    for (char c : rest) {
        if (IsDigit(c)) {
            (point ? fraction : whole) += c;
            digitSinceComma = true;
        } else if (c == ',' && !point && !whole.empty()) {
            // Commas need a digit before them and one later on, so "12," gives 0. Group sizes are
            // not checked.
            digitSinceComma = false;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            return 0.0f;
        }
    }
    if ((whole.empty() && fraction.empty()) || !digitSinceComma) return 0.0f;
    if (whole.empty()) whole = "0";
    // Round the decimal text itself to cents, halves to the even neighbour.
    fraction.resize(std::max<std::size_t>(fraction.size(), 2), '0');
    std::string cents = whole + fraction.substr(0, 2);
    const std::string dropped = fraction.substr(2);
    const bool aboveHalf = !dropped.empty() && (dropped[0] > '5' ||
                                                (dropped[0] == '5' && dropped.find_first_not_of('0', 1) != std::string::npos));
    // Halves depend on the last kept digit: 2.675 has cents 267, odd, and becomes 2.68, while
    // 2.665 stays 2.66.
    const bool exactlyHalf = !dropped.empty() && dropped[0] == '5' && dropped.find_first_not_of('0', 1) == std::string::npos;
    const bool odd = (cents.back() - '0') % 2 == 1;
    if (aboveHalf || (exactlyHalf && odd)) {
        // Carries through trailing nines: 9.999 has cents 999, which turn to 000 and gain a
        // leading 1, giving 10.00.
        int i = static_cast<int>(cents.size()) - 1;
        while (i >= 0 && cents[static_cast<std::size_t>(i)] == '9') cents[static_cast<std::size_t>(i--)] = '0';
        if (i < 0) cents.insert(cents.begin(), '1');
        else ++cents[static_cast<std::size_t>(i)];
    }
    const std::string text = cents.substr(0, cents.size() - 2) + "." + cents.substr(cents.size() - 2);
    return Ostrel::Text::InvariantParse::Single(text, Ostrel::Text::InvariantParse::FloatStyle::Exact).value_or(0.0f);
}

} // namespace Morrowgate::KestroCasino::Analytics
