// The controller's limited-time countdown, shared by every limited-time game button.
#include <cstdio>

#include "events/lobby/GameListUpdatedEvent.h"
#include "framework/events/EventDispatcher.h"
#include "lobby/LobbyManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"

// The text and box are held weakly because a button may be destroyed before its countdown ends.
Platform::RoutineHandle LobbyManager::StartTimer(LocalTime expireTime, Platform::UI::Text* timerText,
                                                 Platform::GameObject* timerBox) {
    return StartRoutine(TimerRoutine(expireTime, Platform::Weak<Platform::UI::Text>(timerText),
                                     Platform::Weak<Platform::GameObject>(timerBox)));
}

// Whole days are cut, not rounded: 49 hours give "2 Days Left", 47 hours "1 Day Left". Below 24
// hours the clock form is used, so 3725 seconds read "01h:02m:05s". The caller keeps negative
// times out.
std::string LobbyManager::TimerText(std::chrono::system_clock::duration left) {
    using namespace std::chrono;
    const auto days = duration_cast<hours>(left).count() / 24;
    if (days > 1) return std::to_string(days) + " Days Left";
    if (days == 1) return "1 Day Left";
    const auto total = duration_cast<seconds>(left).count();
    char text[48];
    std::snprintf(text, sizeof text, "%02lldh:%02lldm:%02llds", static_cast<long long>(total / 3600 % 24),
                  static_cast<long long>(total / 60 % 60), static_cast<long long>(total % 60));
    return text;
}

Platform::Routine LobbyManager::TimerRoutine(LocalTime expireTime, Platform::Weak<Platform::UI::Text> timerText,
                                             Platform::Weak<Platform::GameObject> timerBox) {
    for (;;) {
        // Measured afresh from the clock on each frame, so slow frames add no drift. The expiry
        // must be on the UTC clock.
        const auto left = expireTime - Owner().UtcNow();
        // Exactly zero still shows "00h:00m:00s"; only a time already past ends the loop.
        if (left < std::chrono::system_clock::duration::zero()) break;
        // A text that has gone does not stop the countdown, so the event at its end is still sent.
        if (auto* text = timerText.Get()) text->SetText(TimerText(left));
        co_await Platform::Wait::NextFrame();
    }
    if (auto* box = timerBox.Get()) box->SetActive(false);
    Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::GameListUpdatedEvent());
}
