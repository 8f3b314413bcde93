#pragma once
// The start screen (TITLE), shown while the app loads, signs the player in and loads the lobby:
// a static or animated logo, a status line with animated dots, the copyright line from the
// server configuration and the login buttons (guest and social network; the Apple set is built
// and stays hidden on this platform). Opened in a start mode, it waits, shows the buttons, or
// starts an automatic sign-in by posting an attempt event; the lobby controller runs the
// sign-in, writes the status line and closes the dialog.
//
// Main thread only; the Apple service answers on the main thread.
#include <string>

#include "framework/events/IEvent.h"
#include "platform/engine/Routine.h"
#include "platform/sdk/AppleSignIn.h"
#include "ui/dialogs/KBDialog.h"
#include "ui/dialogs/TitleDialogData.h"

namespace Platform::UI {
class Text;
}
namespace Morrowgate::KestroCasino {
class AppleSignInPreserver;
class SIWA_Disabler;
} // namespace Morrowgate::KestroCasino

class TitleDialog : public KBDialog {
public:
    using LoginTypes = TitleDialogLoginTypes;
    static constexpr float DOTS_STEP_SECONDS = 0.5f;

    Platform::UI::Text* statusText = nullptr;
    Platform::UI::Text* copyrightText = nullptr;
    Platform::GameObject* loadingLogo = nullptr;
    Platform::GameObject* logo = nullptr;
    Platform::GameObject* nonSIWA_Buttons = nullptr;
    Platform::GameObject* SIWA_Buttons = nullptr;
    Platform::GameObject* activeButtons = nullptr;
    Platform::RoutineHandle dotsRoutine;
    bool actionButtonsVisible = false;
    Morrowgate::KestroCasino::SIWA_Disabler* disabler = nullptr;
    Platform::Sdk::AppleSignIn* siwa = nullptr;
    Morrowgate::KestroCasino::AppleSignInPreserver* savedCredentials = nullptr;

    Morrowgate::KestroCasino::DialogName GetDialogName() const override {
        return Morrowgate::KestroCasino::DialogName::TITLE;
    }
    void RemoveEventListeners() override { KBDialog::RemoveEventListeners(); }
    // Always animated, whatever the caller asked; then the buttons show for ShowLoginChoice only.
    void Open(bool skipAnim) override;
    // One frame, then the open completion (no fade).
    Platform::Routine AnimateOpen() override;
    void OnOpenComplete() override;
    void Destroy() override;

    // optional: leave the line alone while the login buttons show.
    void SetStatusText(const std::string& text, bool optional = false);
    void ShowActionButtons();
    void HideActionButtons();
    void AutoLoginAsFbUser();
    void ShowAnimatedLogo(bool animated);

    void OnGuestButtonClicked();
    void OnFacebookButtonClicked();
    void OnAppleButtonClicked();

    void OnAppleCredentialCallback(Platform::Sdk::AppleSignInAnswer answer);
    void LogIntoAppleCallback(Platform::Sdk::AppleSignInAnswer answer);

    LoginTypes StartMode() const;

protected:
    void OnCreated() override;
    void OnEnabled() override;

private:
    Platform::Routine AnimateDots(std::string status);
    void SetButtonsShown(bool shown);
    void UpdateCopyright();
    void OnServerConfigLoaded(const Ostrel::Events::IEvent& event);
    void StartAppleLogin();
    void SaveAppleCredentials(const Platform::Sdk::AppleUserInfo& info);
    // A stored Apple field, or "" when absent or unreadable (logged, never its value).
    std::string StoredField(const char* key) const;

    bool listening_ = false;
    bool startModeUsed_ = false;
};
