#pragma once
// The small pieces every dialog template is built from, so all dialogs share one look.
#include <string>

#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace Morrowgate::KestroCasino::TemplateParts {

// Fills its parent.
Platform::GameObject* FullScreen(const std::string& name, Platform::GameObject* parent);
// Centred in its parent at position, of this size.
Platform::GameObject* Box(const std::string& name, Platform::GameObject* parent, Platform::Vec2 position,
                          Platform::Vec2 size);
// The dialog's 1000x640 panel with its picture.
Platform::GameObject* Panel(Platform::GameObject* dialog, const std::string& sprite = "dialog_panel");
Platform::UI::Text* Label(Platform::GameObject* parent, const std::string& name, const std::string& text,
                          Platform::Vec2 position, Platform::Vec2 size, float fontSize = 36);
// A green button with its label (none when the text is empty); labelOut receives the label.
Platform::UI::Button* MakeButton(Platform::GameObject* parent, const std::string& name, const std::string& label,
                                 Platform::Vec2 position, Platform::Vec2 size = {320, 110},
                                 Platform::UI::Text** labelOut = nullptr);
// The dark modal scrim that keeps taps from what lies below.
Platform::GameObject* Scrim(Platform::GameObject* parent);

} // namespace Morrowgate::KestroCasino::TemplateParts
