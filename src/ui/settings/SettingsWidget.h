#pragma once
// The lobby's settings button: a press plays its "depress" animation once and then "idle"
// looping, plays the dialog-open sound (the dialog itself has its own switched off), opens
// SETTINGS and reports "options_menu_open". A press while the dialog is open changes nothing
// more. Main thread only.
#include "platform/engine/Component.h"
#include "platform/ui/Listeners.h"

namespace Platform::UI {
class Button;
class SkeletonAnimation;
} // namespace Platform::UI

namespace Morrowgate::KestroCasino {

class SettingsWidget : public Platform::Component {
public:
    static constexpr const char* DEPRESS_ANIMATION = "depress";
    static constexpr const char* IDLE_ANIMATION = "idle";

    // Set with the template.
    Platform::UI::Button* button = nullptr;
    Platform::UI::SkeletonAnimation* skeletonAnimation = nullptr;

    void OnSettingsButtonPressed();

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Platform::UI::ListenerId pressListener_ = 0;
};

} // namespace Morrowgate::KestroCasino
