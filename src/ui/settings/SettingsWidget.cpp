/*
 * Keeps one listener on the button while the widget is enabled, and turns each press into an
 * animation, a sound, the settings popup and a click report, skipping any step whose component or
 * manager is missing.
 */
#include "ui/settings/SettingsWidget.h"

#include "analytics/BrindelAnalyticsManager.h"
#include "audio/AudioManager.h"
#include "framework/logging/OstrelLogger.h"
#include "platform/ui/Button.h"
#include "platform/ui/SkeletonAnimation.h"
#include "ui/dialogs/PopupManager.h"

namespace Morrowgate::KestroCasino {

void SettingsWidget::OnEnabled() {
    // A listener ID of 0 means not subscribed, so enabling twice does not make one press count
    // double. The lambda holds this, so OnDisabled has to remove it.
    if (button && !pressListener_) pressListener_ = button->AddListener([this] { OnSettingsButtonPressed(); });
}

void SettingsWidget::OnDisabled() {
    if (button && pressListener_) button->RemoveListener(pressListener_);
    // Cleared so that the next OnEnabled subscribes again.
    pressListener_ = 0;
}

void SettingsWidget::OnSettingsButtonPressed() {
    if (skeletonAnimation && skeletonAnimation->IsValid()) {
        // Queued behind the press, so "idle" starts when "depress" completes.
        skeletonAnimation->State().SetAnimation(0, DEPRESS_ANIMATION, false);
        skeletonAnimation->State().AddAnimation(0, IDLE_ANIMATION, true, 0);
    }
    if (auto* audio = AudioManager::Instance()) audio->PlaySound(AudioId::SFX_DIALOG_OPEN);
    if (auto* popups = PopupManager::Instance())
        popups->CreatePopup(DialogName::SETTINGS);
    else
        Ostrel::Logging::OstrelLogger::Warning("SettingsWidget - no popup manager to open the settings");
    if (auto* analytics = Analytics::BrindelAnalyticsManager::Instance())
        analytics->DispatchUIActionEvent("options_menu_open", "click", "-");
}

} // namespace Morrowgate::KestroCasino
