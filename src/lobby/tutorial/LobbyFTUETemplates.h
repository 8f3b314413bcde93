#pragma once
// The template and popup entry of the lobby tutorial dialog. Main thread only.
#include <vector>

#include "ui/dialogs/PopupManager.h"

namespace Platform {
class Engine;
}

namespace LobbyFTUETemplates {

inline constexpr const char* kLobbyFTUEDialog = "LobbyFTUEDialog";

void Register(Platform::Engine& engine);
std::vector<Morrowgate::KestroCasino::PopupListEditor> Entries();

} // namespace LobbyFTUETemplates
