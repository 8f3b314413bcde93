#pragma once
// Reading the date-time texts the spotlight compares: the server's unlock dates (ISO 8601) and
// the stored time the player last opened the spotlight ("O" or the general pattern). Texts
// without a zone are local wall-clock times at the given offset. Unreadable texts give nothing,
// and so do times the clock cannot hold.
#include <chrono>
#include <optional>
#include <string_view>

namespace Morrowgate::KestroCasino {

struct CatalogueDates {
    using TimePoint = std::chrono::system_clock::time_point;

    // "yyyy-MM-ddTHH:mm:ss[.fffffff][Z|+hh:mm]", "yyyy-MM-dd" or "MM/dd/yyyy HH:mm:ss".
    static std::optional<TimePoint> Parse(std::string_view text, std::chrono::minutes localOffset);
};

} // namespace Morrowgate::KestroCasino
