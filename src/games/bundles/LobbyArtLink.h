#pragma once
// What the lobby art downloader and its manager need of the lobby controller, in one place:
// by default the live LobbyManager, replaceable by tests. Main thread only.
#include <optional>

#include "platform/engine/Routine.h"
#include "server/api/EventGameListAPI.h"

namespace Morrowgate::KestroCasino {

class LobbyArtLink {
public:
    using EventGamesLists = Ostrel::GameHub::GameService::EventGameListAPI::EventGamesLists;
    static constexpr int kDefaultThemeVolume = 12;

    virtual ~LobbyArtLink() = default;
    virtual void SetAssetBundlesLoaded(bool loaded) = 0;
    virtual std::optional<EventGamesLists> GetEventLeaderboardGameList() const = 0;
    virtual void SetHolidayLights(bool enabled) = 0;
    // Null when there is no lobby to light.
    virtual std::optional<Platform::Routine> PlayHolidayLights() = 0;
    virtual int GetThemeVolume() const = 0;

    // The link in use: the installed one, else the one that forwards to LobbyManager.
    static LobbyArtLink& Current();
    // Null restores the default; the caller keeps the installed link alive.
    static void Install(LobbyArtLink* link);
};

} // namespace Morrowgate::KestroCasino
