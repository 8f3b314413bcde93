/*
 * Forwards the lobby art code's requests to the LobbyManager, which is looked up afresh on each
 * call, so the same link keeps working while the lobby comes and goes. With no lobby the setters
 * do nothing, the optional results are empty and the volume is 12.
 */
#include "games/bundles/LobbyArtLink.h"

#include "lobby/LobbyManager.h"

namespace Morrowgate::KestroCasino {
namespace {

class LobbyManagerArtLink : public LobbyArtLink {
public:
    void SetAssetBundlesLoaded(bool loaded) override {
        if (auto* lobby = LobbyManager::Instance()) lobby->assetBundlesLoaded = loaded;
    }
    std::optional<EventGamesLists> GetEventLeaderboardGameList() const override {
        auto* lobby = LobbyManager::Instance();
        return lobby ? lobby->GetEventLeaderboardGameList() : std::nullopt;
    }
    void SetHolidayLights(bool enabled) override {
        if (auto* lobby = LobbyManager::Instance()) lobby->SetHolidayLights(enabled);
    }
    std::optional<Platform::Routine> PlayHolidayLights() override {
        auto* lobby = LobbyManager::Instance();
        if (!lobby) return std::nullopt;
        return lobby->PlayHolidayLights();
    }
    int GetThemeVolume() const override {
        auto* lobby = LobbyManager::Instance();
        return lobby ? lobby->GetThemeVolume() : kDefaultThemeVolume;
    }
};

LobbyArtLink* installed = nullptr;

} // namespace

LobbyArtLink& LobbyArtLink::Current() {
    // Built on the first call and shared from then on; it holds no state, so sharing it is
    // harmless even while another link is installed.
    static LobbyManagerArtLink lobbyLink;
    return installed ? *installed : lobbyLink;
}

void LobbyArtLink::Install(LobbyArtLink* link) { installed = link; }

} // namespace Morrowgate::KestroCasino
