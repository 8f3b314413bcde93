#pragma once
// The lobby scene's popup part: the five layer containers, the popup manager with the system
// dialogs' entries, the marketing scrim and the loading screen. Called from a scene builder.
#include <vector>

#include "ui/dialogs/PopupManager.h"

namespace PopupSceneSetup {

inline constexpr const char* kRootName = "Popups";

struct Options {
    // Entries of dialogs from other areas, added after the system dialogs' (a later entry for a
    // name replaces an earlier one).
    std::vector<Morrowgate::KestroCasino::PopupListEditor> extraEntries;
    bool withLoadingScreen = true;
};

// Needs the templates of SystemDialogTemplates::Register. Returns the manager.
Morrowgate::KestroCasino::PopupManager* Build(const Options& options = {});

} // namespace PopupSceneSetup
