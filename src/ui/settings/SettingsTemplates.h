#pragma once
// The settings dialog's template and popup entry, and the lobby's settings button. Main
// thread only.
#include <vector>

#include "ui/dialogs/PopupManager.h"

namespace Platform {
class Engine;
class GameObject;
} // namespace Platform

namespace Morrowgate::KestroCasino {
class SettingsWidget;
}

namespace SettingsTemplates {

inline constexpr const char* kSettingsDialog = "SettingsDialog";
inline constexpr const char* kSettingsButton = "SettingsButton";

void Register(Platform::Engine& engine);
std::vector<Morrowgate::KestroCasino::PopupListEditor> Entries();
// Places the settings button in the current scene, in the screen's top right corner.
Morrowgate::KestroCasino::SettingsWidget* BuildWidget(Platform::GameObject* parent = nullptr);

} // namespace SettingsTemplates
