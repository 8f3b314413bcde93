/*
 * Chooses the reader by the text's shape: a slash means the general pattern, anything else is read
 * as round-trip text.
 */
#include "lobby/catalogue/CatalogueDates.h"

#include <string>

#include "framework/core/ClockTime.h"
#include "framework/text/InvariantFormat.h"

namespace Morrowgate::KestroCasino {

using Ostrel::Text::InvariantFormat;

std::optional<CatalogueDates::TimePoint> CatalogueDates::Parse(std::string_view text, std::chrono::minutes localOffset) {
    if (text.find('/') != std::string_view::npos) {
        auto wall = InvariantFormat::ParseGeneralDateTime(text);
        if (!wall) return std::nullopt;
        return Ostrel::Core::ClockTime::FromLocal(*wall, localOffset);
    }
    std::string full(text);
    // Ten characters is a bare date: "2024-03-05" becomes "2024-03-05T00:00:00", local midnight.
    if (full.size() == 10) full += "T00:00:00";
    return InvariantFormat::ParseRoundTrip(full, localOffset);
}

} // namespace Morrowgate::KestroCasino
