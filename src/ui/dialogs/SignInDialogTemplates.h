#pragma once
// The templates of the terms dialog and the marketing-consent dialog, registered in code, and
// their popup entries. Main thread only.
#include <vector>

#include "ui/dialogs/PopupManager.h"

namespace Platform {
class Engine;
}

namespace SignInDialogTemplates {

inline constexpr const char* kTosPp = "TosPpDialog";
inline constexpr const char* kGdprMarketing = "GDPRMarketingDialog";

void Register(Platform::Engine& engine);
std::vector<Morrowgate::KestroCasino::PopupListEditor> Entries();

} // namespace SignInDialogTemplates
