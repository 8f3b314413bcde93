#pragma once
// Builds the lobby's chrome into the lobby scene: the top bar with the corner button, the bottom
// bar with its buy button, and the news strip, with the built-in art of their animations.
// Main thread, while the lobby scene is built.
namespace Platform {
class Engine;
class GameObject;
} // namespace Platform

class BottomBarManager;
class NavButtonWidget;
class NewsTicker;
class TopBarManager;

namespace LobbyChromeScene {

inline constexpr const char* kTickerTextTemplate = "TickerText";
inline constexpr const char* kRootName = "LobbyChrome";

struct Parts {
    TopBarManager* topBar = nullptr;
    BottomBarManager* bottomBar = nullptr;
    NavButtonWidget* navButton = nullptr;
    NewsTicker* newsTicker = nullptr;
};

// The news item template.
void Register(Platform::Engine& engine);
// Into the chrome canvas (made when the scene has none yet). `viewport` is the main row's
// viewport the corner button watches; null until the main row exists.
Parts Build(Platform::GameObject* viewport = nullptr);

} // namespace LobbyChromeScene
