#pragma once
// The countdown of a limited-time event game: its expiry read from the server's text and moved
// onto the local clock by the server-time offset, the "days:hours:minutes:seconds" text, and the
// per-frame routine that reloads the lobby buttons once the game has run out. Main thread only.
#include <chrono>
#include <optional>
#include <string>

#include "platform/engine/Routine.h"

namespace Platform::UI {
class Text;
}

namespace Morrowgate::KestroCasino {

struct EventCountdown {
    using TimePoint = std::chrono::system_clock::time_point;

    static constexpr const char* LIMITED_TIME_ONLY = "Limited Time Only";

    // The server's time text less the server-time offset; nothing for an unreadable text.
    static std::optional<TimePoint> ServerTimeToLocal(const std::string& text);
    // Two digits at least for each part; a day count past 99 keeps all its digits.
    static std::string Format(std::chrono::system_clock::duration left);
    static TimePoint Now();
    // Until the expiry, every frame: the time left in the text when there is one. Then the lobby
    // buttons are reloaded and the routine ends.
    static Platform::Routine Run(TimePoint expireTime, Platform::UI::Text* display);
};

} // namespace Morrowgate::KestroCasino
