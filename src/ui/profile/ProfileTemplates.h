#pragma once
// The templates and popup entries of the player profile dialog (with its avatar option) and the
// e-mail input dialog. Main thread only.
#include <vector>

#include "ui/dialogs/PopupManager.h"

namespace Platform {
class Engine;
}

namespace ProfileTemplates {

inline constexpr const char* kPlayerProfileDialog = "PlayerProfileDialog";
inline constexpr const char* kAvatarOption = "AvatarOption";
inline constexpr const char* kEmailInputDialog = "EmailInputDialog";

void Register(Platform::Engine& engine);
std::vector<Morrowgate::KestroCasino::PopupListEditor> Entries();

} // namespace ProfileTemplates
