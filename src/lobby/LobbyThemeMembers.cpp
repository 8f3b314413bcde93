// The lobby's side of the theme art: the music volume of the themes reply and the holiday lights.
#include <cmath>

#include "framework/text/InvariantParse.h"
#include "lobby/LobbyManager.h"
#include "platform/engine/GameObject.h"
#include "platform/json/OutsideJson.h"
#include "platform/ui/Image.h"

namespace {
constexpr int kDefaultThemeVolume = 12;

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
} // namespace

int LobbyManager::ThemeVolumeOf(const std::optional<ThemesResponse>& reply) {
    if (!reply || !reply->data) return kDefaultThemeVolume;
    auto data = Platform::Json::TryParse(*reply->data);
    if (!data || !data->is_object()) return kDefaultThemeVolume;
    auto found = data->find("volume");
    if (found == data->end()) return kDefaultThemeVolume;
    return VolumeOf(*found).value_or(kDefaultThemeVolume);
}

void LobbyManager::SetHolidayLights(bool enabled) {
    if (holidayLights.lightsObject) holidayLights.lightsObject->SetActive(enabled);
}

Platform::Routine LobbyManager::PlayHolidayLights() {
    std::size_t next = 0;
    // Run on another component's behalf: it ends when the controller has gone.
    while (Instance() == this) {
        const auto count = holidayLights.lightsList.size();
        for (std::size_t i = 0; i < count; ++i)
            if (auto* light = holidayLights.lightsList[i]) light->Object().SetActive(i == next % count);
        if (count > 0) next = (next + 1) % count;
        co_await Platform::Wait::Seconds(0.5);
    }
}

std::optional<LobbyManager::EventGamesLists> LobbyManager::GetEventLeaderboardGameList() const { return std::nullopt; }
