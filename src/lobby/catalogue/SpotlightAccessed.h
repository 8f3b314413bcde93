#pragma once
// The stored time the player last opened the spotlight ("SpotlightAccessed"). It is written as a
// UTC instant in the round-trip form, so the "new" marks survive a change of time zone or of
// daylight-saving time. Earlier builds wrote the local wall-clock time without a zone; such a
// value is read once as local time at the current offset and rewritten in the UTC form. Main
// thread only.
#include <chrono>
#include <optional>
#include <string>

namespace Morrowgate::KestroCasino::SpotlightAccessed {

inline constexpr const char* KEY = "SpotlightAccessed";

// Records `utcNow` and saves the stored settings.
void Write(std::chrono::system_clock::time_point utcNow);

struct Stored {
    bool present = false;
    // Nothing when the stored text is unreadable.
    std::optional<std::chrono::system_clock::time_point> time;
    std::string text;
};

// The stored time; an old zone-less value is taken as local at `localOffset` and rewritten.
Stored Read(std::chrono::minutes localOffset);

} // namespace Morrowgate::KestroCasino::SpotlightAccessed
