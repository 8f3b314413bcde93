/*
 * Replaces the fades with a one-frame wait. Opening then starts the spinner and clears the scrim
 * as the data asks, and closing stops the spin; neither raises the base class's open and close
 * signals.
 */
#include "ui/dialogs/InputBlockerDialog.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/Tweens.h"
#include "ui/dialogs/SystemDialogData.h"

void InputBlockerDialog::OnCreated() { isOpenSfxEnabled = false; }

Platform::Routine InputBlockerDialog::AnimateOpen() {
    co_await Platform::Wait::NextFrame();
    if (auto* data = GetDialogData<InputBlockerDialogData>()) {
        if (data->showBusyIndicator && spinner) {
            spinner->SetActive(true);
            // Adds 360 degrees in 1 second at constant speed, so repeated turns join without a
            // visible jump.
            spin_ = Platform::UI::Tweens::Rotate(*spinner, spinner->Transform().rotation + kSpinDegreesPerSecond, 1)
                        .SetEase(Platform::UI::Ease::Linear)
                        .SetLoops(-1);
        }
        // Only the colour is cleared; the scrim and its image stay in place.
        if (data->isScrimInvisible)
            if (auto* scrim = GetScrim())
                if (auto* image = scrim->GetComponent<Platform::UI::Image>()) image->color = Platform::UI::Color::Clear();
    }
    OnOpenComplete();
}

Platform::Routine InputBlockerDialog::AnimateClose() {
    co_await Platform::Wait::NextFrame();
    if (spin_.IsActive()) spin_.Kill();
    spin_ = {};
    if (spinner) spinner->SetActive(false);
    OnCloseComplete();
}
