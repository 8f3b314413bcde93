#include "lobby/catalogue/CatalogueDates.h"

#include <string>

#include "framework/text/InvariantFormat.h"

namespace Morrowgate::KestroCasino {

using Ostrel::Text::InvariantFormat;

namespace {

bool HasZone(std::string_view text) {
    if (text.empty()) return false;
    if (text.back() == 'Z') return true;
    // An offset "+hh:mm" or "-hh:mm" ends the text; a date's own hyphens sit further left.
    return text.size() > 6 && (text[text.size() - 6] == '+' || text[text.size() - 6] == '-') &&
           text[text.size() - 3] == ':';
}

} // namespace

std::optional<CatalogueDates::TimePoint> CatalogueDates::Parse(std::string_view text, std::chrono::minutes localOffset) {
    if (text.find('/') != std::string_view::npos) {
        auto wall = InvariantFormat::ParseGeneralDateTime(text);
        if (!wall) return std::nullopt;
        return TimePoint(wall->time_since_epoch()) - localOffset;
    }
    if (HasZone(text)) return InvariantFormat::ParseRoundTrip(text);
    std::string asUtc(text);
    if (asUtc.size() == 10) asUtc += "T00:00:00";
    asUtc += "Z";
    auto wall = InvariantFormat::ParseRoundTrip(asUtc);
    if (!wall) return std::nullopt;
    return *wall - localOffset;
}

} // namespace Morrowgate::KestroCasino
