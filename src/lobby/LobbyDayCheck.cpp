// The consecutive-day check: soon after the configured local reset time the server is asked to
// count a new playing day, then the daily bonus is offered.
//
// The check remembers the last reset day it processed and compares days rather than looking
// for the current time inside a short window: a poll that falls just before and the next just
// after the reset still counts that day, and a reset time close to midnight is not lost when
// the window would run past it.
#include <charconv>

#include "app/App.h"
#include "app/config/CasinoConfig.h"
#include "framework/logging/OstrelLogger.h"
#include "framework/text/InvariantParse.h"
#include "lobby/LobbyManager.h"
#include "platform/engine/Engine.h"

namespace {

using Duration = std::chrono::system_clock::duration;

std::optional<int> Field(std::string_view text, int max) {
    if (text.empty() || text.size() > 2) return std::nullopt;
    for (char c : text)
        if (c < '0' || c > '9') return std::nullopt;
    auto value = Ostrel::Text::InvariantParse::Integer<int>(text);
    if (!value || *value > max) return std::nullopt;
    return value;
}

} // namespace

std::optional<Duration> LobbyManager::ParseResetTime(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    const auto firstColon = text.find(':');
    if (firstColon == std::string_view::npos) return std::nullopt;
    auto hours = Field(text.substr(0, firstColon), 23);
    auto rest = text.substr(firstColon + 1);
    const auto secondColon = rest.find(':');
    auto minutes = Field(rest.substr(0, secondColon), 59);
    if (!hours || !minutes) return std::nullopt;
    Duration span = std::chrono::hours(*hours) + std::chrono::minutes(*minutes);
    if (secondColon == std::string_view::npos) return span;
    auto secondsText = rest.substr(secondColon + 1);
    const auto dot = secondsText.find('.');
    auto seconds = Field(secondsText.substr(0, dot), 59);
    if (!seconds) return std::nullopt;
    span += std::chrono::seconds(*seconds);
    if (dot != std::string_view::npos) {
        auto fraction = secondsText.substr(dot + 1);
        if (fraction.empty() || fraction.size() > 7) return std::nullopt;
        for (char c : fraction)
            if (c < '0' || c > '9') return std::nullopt;
        // Ticks of 100 ns, as many digits as given.
        long long ticks = 0;
        std::from_chars(fraction.data(), fraction.data() + fraction.size(), ticks);
        for (auto i = fraction.size(); i < 7; ++i) ticks *= 10;
        span += std::chrono::duration_cast<Duration>(std::chrono::nanoseconds(ticks * 100));
    }
    return span;
}

std::chrono::sys_days LobbyManager::ResetDayOf(std::chrono::sys_days date, Duration timeOfDay, Duration reset) {
    return timeOfDay >= reset ? date : date - std::chrono::days(1);
}

void LobbyManager::StartConsecutiveDayCheck() {
    if (consDayRoutine_.State()) StopRoutine(consDayRoutine_);
    consDayRoutine_ = StartRoutine(CheckUpdateConsecutiveDays());
}

Platform::Routine LobbyManager::CheckUpdateConsecutiveDays() {
    const auto* config = app ? app->CasinoConfig() : nullptr;
    const std::string text = config && config->cache ? config->cache->ConsDayResetLocaltime : std::string();
    const auto reset = ParseResetTime(text);
    if (!reset) {
        Ostrel::Logging::OstrelLogger::Warning("LobbyManager - the consecutive-day reset time \"" + text +
                                               "\" is no time of day; no consecutive-day updates");
        co_return;
    }
    auto* engine = Platform::Engine::Current();
    if (!engine) co_return;
    // The day whose reset has passed already when the lobby loads is not counted again here.
    auto lastDay = ResetDayOf(engine->LocalDate(), engine->LocalTimeOfDay(), *reset);
    for (;;) {
        const auto day = ResetDayOf(engine->LocalDate(), engine->LocalTimeOfDay(), *reset);
        if (day > lastDay) {
            lastDay = day;
            if (app)
                app->UpdateConsDays(WhileAlive(&LobbyManager::OnUpdateConsDaysSuccess),
                                    WhileAlive(&LobbyManager::OnUpdateConsDaysFailure));
            co_await Platform::Wait::Seconds(kDayCheckAfterUpdateSeconds);
        } else {
            co_await Platform::Wait::Seconds(kDayCheckPollSeconds);
        }
    }
}

void LobbyManager::OnUpdateConsDaysSuccess() {
    if (attemptToShowDailySpinDialog) attemptToShowDailySpinDialog();
}

void LobbyManager::OnUpdateConsDaysFailure(const std::string& message) {
    Ostrel::Logging::OstrelLogger::Info("LobbyManager - the consecutive-day update failed: " + message);
}
