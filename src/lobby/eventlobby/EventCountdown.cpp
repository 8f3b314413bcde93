/*
 * Turns an expiry text into a deadline on the local clock and counts down to it frame by frame. A
 * button parses the text with ServerTimeToLocal, checks that the result still lies ahead of Now,
 * and starts Run as its own routine. Run then measures and shows the time left until it asks the
 * current lobby link for a reload.
 */
#include "lobby/eventlobby/EventCountdown.h"

#include <cstdio>

#include "app/App.h"
#include "framework/core/ClockTime.h"
#include "lobby/catalogue/CatalogueDates.h"
#include "lobby/eventlobby/EventLobbyLink.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Weak.h"
#include "platform/ui/Text.h"

namespace Morrowgate::KestroCasino {

EventCountdown::TimePoint EventCountdown::Now() {
    auto* engine = Platform::Engine::Current();
    return engine ? engine->UtcNow() : std::chrono::system_clock::now();
}

std::optional<EventCountdown::TimePoint> EventCountdown::ServerTimeToLocal(const std::string& text) {
    auto* engine = Platform::Engine::Current();
    const std::chrono::minutes localOffset(engine ? engine->GetClock().LocalOffsetMinutes() : 0);
    auto serverTime = CatalogueDates::Parse(text, localOffset);
    if (!serverTime) return std::nullopt;
    auto* app = App::Instance();
    return Ostrel::Core::ClockTime::Subtract(*serverTime, app ? app->TimeDifference() : std::chrono::system_clock::duration{});
}

std::string EventCountdown::Format(std::chrono::system_clock::duration left) {
    using namespace std::chrono;
    // Fractions of a second are cut off, so the final second shows as 00:00:00:00; 90061 seconds
    // give 01:01:01:01.
    const auto total = duration_cast<seconds>(left).count();
    char text[64];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld:%02lld", static_cast<long long>(total / 86400),
                  static_cast<long long>(total / 3600 % 24), static_cast<long long>(total / 60 % 60),
                  static_cast<long long>(total % 60));
    return text;
}

Platform::Routine EventCountdown::Run(TimePoint expireTime, Platform::UI::Text* display) {
    // Held weakly because the text may be destroyed between two frames; the countdown then goes on
    // unseen and still reloads.
    const Platform::Weak<Platform::UI::Text> shown(display);
    while (true) {
        const auto left = Ostrel::Core::ClockTime::Difference(expireTime, Now());
        // An expiry already past ends the loop on the first pass and reloads at once.
        if (!left || *left < std::chrono::system_clock::duration::zero()) break;
        if (auto* text = shown.Get()) text->SetText(Format(*left));
        co_await Platform::Wait::NextFrame();
    }
    EventLobbyLink::Current().ForceLoadLobbyButtons();
}

} // namespace Morrowgate::KestroCasino
