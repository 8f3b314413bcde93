#pragma once
// The lobby scene's connection part: the templates of the lost-connection and session-ended
// dialogs, their popup entries, and the reconnecting overlay with the component that opens the
// supervisor's dialogs. Main thread only.
#include <vector>

#include "ui/dialogs/PopupManager.h"

namespace Platform {
class Engine;
class GameObject;
}

class PoorNetworkHandler;

namespace ConnectionTemplates {

inline constexpr const char* kLostConnection = "LostConnectionDialog";
inline constexpr const char* kSessionEnded = "SessionEndedDialog";
inline constexpr const char* kOverlay = "PoorNetworkOverlay";
// The lost-connection template's own texts, shown when the dialog gets no data.
inline constexpr const char* kLostConnectionTitle = "Connection Lost";
inline constexpr const char* kLostConnectionBody = "We lost the connection to the game.\nCheck your network and tap Retry.";

void Register(Platform::Engine& engine);
std::vector<Morrowgate::KestroCasino::PopupListEditor> Entries();
// Places the overlay (hidden) and the supervisor's dialog opener in the current scene.
PoorNetworkHandler* BuildOverlay(Platform::GameObject* parent = nullptr);

} // namespace ConnectionTemplates
