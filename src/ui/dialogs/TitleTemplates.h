#pragma once
// The templates of the title dialog and the LOGIN_TO_FB dialog, registered in code, and their
// popup entries. Main thread only.
#include <vector>

#include "ui/dialogs/PopupManager.h"

namespace Platform {
class Engine;
}

namespace TitleTemplates {

inline constexpr const char* kTitle = "TitleDialog";
inline constexpr const char* kLoginToFB = "LoginToFBDialog";

void Register(Platform::Engine& engine);
std::vector<Morrowgate::KestroCasino::PopupListEditor> Entries();

} // namespace TitleTemplates
