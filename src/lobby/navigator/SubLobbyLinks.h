#pragma once
// What the navigator asks of the sub-lobbies it opens. The sub-lobby templates carry a component
// that implements one of these; a template without one opens an empty sub-lobby.
#include <vector>

#include "lobby/catalogue/GameDataManager.h"

namespace Morrowgate::KestroCasino {

// The sub-lobby of one game list.
class CasinoSubLobbyLink {
public:
    virtual ~CasinoSubLobbyLink() = default;
    // Whether the remaining icons were in when the sub-lobby opened.
    virtual void SetRemainingIconsLoaded(bool loaded) = 0;
    virtual void Init(const Ostrel::GameHub::CoreGameInfo::GamesLists& list) = 0;
};

// The favourites sub-lobby.
class FavoritesSubLobbyLink {
public:
    virtual ~FavoritesSubLobbyLink() = default;
    virtual void InitFavorites(const std::vector<GameDataManager::MachineRef>& machines) = 0;
};

} // namespace Morrowgate::KestroCasino
