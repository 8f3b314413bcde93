// The lobby's side of the theme art: the themes reply, the music volume it carries and the
// holiday lights.
#include <algorithm>
#include <cmath>

#include "analytics/BrindelAnalyticsManager.h"
#include "framework/text/InvariantParse.h"
#include "lobby/LobbyManager.h"
#include "platform/engine/GameObject.h"
#include "platform/json/OutsideJson.h"
#include "platform/ui/Image.h"

namespace {
constexpr int kDefaultThemeVolume = 12;
constexpr double kLightStepSeconds = 0.5;

std::optional<int> VolumeOf(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        const auto v = value.get<std::int64_t>();
        if (v >= 0 && v <= 100) return static_cast<int>(v);
    } else if (value.is_number()) {
        const double v = value.get<double>();
        if (v >= 0 && v <= 100) return static_cast<int>(std::lround(v));
    } else if (value.is_string()) {
        auto parsed = Ostrel::Text::InvariantParse::Integer<int>(value.get<std::string>());
        if (parsed && *parsed >= 0 && *parsed <= 100) return parsed;
    }
    return std::nullopt;
}

void DispatchThemeAnalytics(bool success, const std::string& message) {
    if (auto* analytics = Morrowgate::KestroCasino::Analytics::BrindelAnalyticsManager::Instance())
        analytics->DispatchBackendAPIEvent("lobby_theme", success, message);
}
} // namespace

// The data text arrives with its quotes escaped; every backslash goes before it is read. A text
// that still does not read, or a volume that is no percentage, keeps the default; an object
// without a volume is silent.
int LobbyManager::ThemeVolumeOf(const std::optional<ThemesResponse>& reply) {
    if (!reply || !reply->data) return kDefaultThemeVolume;
    std::string text = *reply->data;
    text.erase(std::remove(text.begin(), text.end(), '\\'), text.end());
    auto data = Platform::Json::TryParse(text);
    if (!data || !data->is_object()) return kDefaultThemeVolume;
    auto found = data->find("volume");
    if (found == data->end()) return 0;
    return VolumeOf(*found).value_or(kDefaultThemeVolume);
}

void LobbyManager::OnThemesSuccess(const std::optional<ThemesResponse>& reply) {
    DispatchThemeAnalytics(true, "");
    themesResponse = reply;
}

void LobbyManager::OnThemesFail(const std::string& message) { DispatchThemeAnalytics(false, message); }

void LobbyManager::SetHolidayLights(bool enabled) {
    if (holidayLights.lightsObject) holidayLights.lightsObject->SetActive(enabled);
}

Platform::Routine LobbyManager::PlayHolidayLights() {
    auto& lights = holidayLights.lightsList;
    if (lights.empty() || !lights.front() || !lights.front()->GetSprite()) {
        if (holidayLights.lightsObject) holidayLights.lightsObject->SetActive(false);
        if (lights.empty()) co_return;
    }
    std::size_t index = 0;
    // Run on the theme loader's behalf: it ends when the controller has gone.
    Platform::Weak<LobbyManager> self(this);
    auto gameClosed = [this, self] { return !self.Get() || !IsGamePageOpen(); };
    while (self.Get()) {
        co_await Platform::Wait::Until(gameClosed);
        if (!self.Get()) co_return;
        const auto count = lights.size();
        if (count == 0) co_return;
        auto set = [&](std::size_t i, bool on) {
            if (i < count && lights[i]) lights[i]->SetEnabled(on);
        };
        if (index + 1 < count) {
            set(index, false);
            set(index + 1, true);
            ++index;
        } else {
            set(count - 1, false);
            set(0, true);
            index = 0;
        }
        co_await Platform::Wait::Seconds(kLightStepSeconds);
    }
}

std::optional<LobbyManager::EventGamesLists> LobbyManager::GetEventLeaderboardGameList() const { return std::nullopt; }
