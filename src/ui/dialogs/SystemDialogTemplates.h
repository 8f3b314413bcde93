#pragma once
// The templates of the system dialogs and of the dialog scrim, registered in code, and the popup
// entries that place them. Main thread only.
#include <vector>

#include "ui/dialogs/PopupManager.h"

namespace Platform {
class Engine;
}

namespace SystemDialogTemplates {

inline constexpr const char* kScrim = "DialogScrim";
inline constexpr const char* kErrorGeneric = "ErrorGenericDialog";
inline constexpr const char* kErrorController = "ErrorDialogController";
inline constexpr const char* kInputBlocker = "InputBlockerDialog";
inline constexpr const char* kLoadingScreen = "LoadingScreenDialog";
inline constexpr const char* kForcedUpdate = "ForcedUpdateDialog";
inline constexpr const char* kRegionBlock = "RegionBlockDialog";
inline constexpr const char* kCtaGeneric = "CTAGenericDialog";
inline constexpr const char* kMarketingGeneric = "SwrveGenericDialog";
inline constexpr const char* kSwrveScrim = "SwrveScrim";

// How long the loading screen's intro plays before it closes itself.
inline constexpr float kLoadingIntroSeconds = 2.0f;

void Register(Platform::Engine& engine);
// The popup entries of the dialogs the popup manager makes (the loading screen is placed in
// the scene instead).
std::vector<Morrowgate::KestroCasino::PopupListEditor> Entries();

} // namespace SystemDialogTemplates
