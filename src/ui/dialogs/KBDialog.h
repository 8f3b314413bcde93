#pragma once
// The dialog base of every popup: the scrim placed behind a modal dialog, the optional close
// button, the action buttons addressed by index, the open sound, and the open and close hooks.
// Main thread only.
#include <string>
#include <vector>

#include "framework/core/Signal.h"
#include "platform/ui/Listeners.h"
#include "ui/dialogs/BaseDialog.h"

namespace Platform {
class GameObject;
}
namespace Platform::UI {
class Button;
}

class KBDialog : public BaseDialog {
public:
    Platform::UI::Button* closeButton = nullptr;
    // A button's position is its index, the only identity its handler sees.
    std::vector<Platform::UI::Button*> actionButtons;
    bool isModal = true;
    bool isOpenSfxEnabled = true;
    // Run at the end of an animated close, before OnCloseComplete.
    Ostrel::Core::Signal<KBDialog*> OnCloseThisDialog;
    // Run at the end of an animated open, before OnOpenComplete.
    Ostrel::Core::Signal<KBDialog*> OnOpenThisDialog;

    void Destroy() override;
    void AddEventListeners() override;
    void RemoveEventListeners() override;
    void Open(bool skipAnim) override;
    Platform::Routine AnimateOpen() override;
    Platform::Routine AnimateClose() override;

    virtual void PlayOpenSfx();
    virtual void OnCloseButtonClicked();
    virtual void OnActionButtonClicked(int buttonIndex);

    // Keeps the template; a modal dialog gets its own copy as its first child.
    void SetScrimTemplate(const std::string& scrimTemplate);
    Platform::GameObject* GetScrim() const;
    // Fails for an index outside the action buttons.
    Platform::UI::Button* GetButton(int buttonIndex) const;
    // Switched-off buttons keep their look and ignore clicks.
    void DisableAllButtons();
    void EnableAllButtons();

protected:
    // The warning for a button index a dialog does not handle.
    void LogUnhandledButton(int buttonIndex) const;

private:
    void SetAllButtonsEnabled(bool enabled);

    std::string scrimTemplate_;
    Platform::Weak<Platform::GameObject> scrim_;
    Platform::UI::ListenerId closeListener_ = 0;
    std::vector<Platform::UI::ListenerId> actionListeners_;
};
