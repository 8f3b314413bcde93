#pragma once
// The templates of the sub-lobbies and their game buttons, built in code as the scene data
// would carry them.
namespace Platform {
class Engine;
}

namespace SubLobbyTemplates {

inline constexpr const char* kTallButton = "GameButton.Tall";
inline constexpr const char* kSquareButton = "GameButton.Square";
inline constexpr const char* kFavoriteButton = "GameButton.Favorite";
inline constexpr const char* kSpotlightButton = "GameButton.Spotlight";
inline constexpr const char* kSquareColumn = "SquareGameButtonColumn";
inline constexpr const char* kCloseButton = "GameButton.Close";
inline constexpr const char* kAddedMessage = "GameButton.AddedMessage";

// Registers the casino and favourites sub-lobbies (under the navigator's template names) and
// every game button kind.
void Register(Platform::Engine& engine);

} // namespace SubLobbyTemplates
