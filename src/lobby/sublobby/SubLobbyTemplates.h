#pragma once
// The templates of the sub-lobbies and their game buttons, the favourites and spotlight dialogs
// and the spotlight widget, built in code as the scene data would carry them.
#include <vector>

#include "ui/dialogs/PopupManager.h"

namespace Platform {
class Engine;
class GameObject;
} // namespace Platform
namespace Morrowgate::KestroCasino {
class SpotlightWidget;
}

namespace SubLobbyTemplates {

inline constexpr const char* kTallButton = "GameButton.Tall";
inline constexpr const char* kSquareButton = "GameButton.Square";
inline constexpr const char* kFavoriteButton = "GameButton.Favorite";
inline constexpr const char* kSpotlightButton = "GameButton.Spotlight";
inline constexpr const char* kSquareColumn = "SquareGameButtonColumn";
inline constexpr const char* kCloseButton = "GameButton.Close";
inline constexpr const char* kAddedMessage = "GameButton.AddedMessage";
inline constexpr const char* kSpotlightDialog = "SpotlightDialog";
inline constexpr const char* kFavoritesHelpDialog = "FavoritesHelpDialog";
inline constexpr const char* kMaxFavoritesDialog = "MaxFavoritesReachedDialog";
inline constexpr const char* kSpotlightWidget = "SpotlightWidget";

// Registers the casino and favourites sub-lobbies (under the navigator's template names), every
// game button kind, the three dialogs and the widget.
void Register(Platform::Engine& engine);
// The popup entries of FAVORITES_HELP, MAX_FAVORITES and SPOTLIGHT.
std::vector<Morrowgate::KestroCasino::PopupListEditor> Entries();
// Puts the spotlight widget on the lobby's chrome canvas (made when the scene has none yet).
Morrowgate::KestroCasino::SpotlightWidget* BuildSpotlightWidget();

} // namespace SubLobbyTemplates
