#pragma once
// The main row's scene data: the column template, one template per button kind, size and lobby
// type, and the row itself (viewport, scrolled content and the navigator with its template
// list). Main thread only.
#include <vector>

#include "lobby/navigator/LobbyNavigator.h"

namespace Platform {
class Engine;
class GameObject;
} // namespace Platform

namespace LobbyRowTemplates {

inline constexpr const char* kRow = "MainRow";
inline constexpr const char* kColumn = "NavColumn";
inline constexpr const char* kSubLobby = "CasinoSubLobby";
inline constexpr const char* kFavoritesSubLobby = "FavoritesSubLobby";
inline constexpr Platform::Vec2 kColumnSize{380, 720};
inline constexpr float kColumnSpacing = 30;

void Register(Platform::Engine& engine);
// The navigator's template list: small and medium of every kind but events, each lobby type
// for game and sub-lobby buttons.
std::vector<LobbyNavigator::NavButton> NavButtons();
// Places the row in the current scene under its own canvas, below the lobby bars and dialogs.
LobbyNavigator* BuildRow();

} // namespace LobbyRowTemplates
