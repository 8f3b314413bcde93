#pragma once
// The input blocker (INPUT_BLOCKER): a modal dialog whose scrim takes every touch while it is
// open, with an optional busy spinner. Never queued; opened and closed by the application
// object around waits. No fades and no open sound.
#include "platform/ui/TweenEngine.h"
#include "ui/dialogs/KBDialog.h"

class InputBlockerDialog : public KBDialog {
public:
    static constexpr float kSpinDegreesPerSecond = 360;

    // Hidden until the data asks for it.
    Platform::GameObject* spinner = nullptr;

    Morrowgate::KestroCasino::DialogName GetDialogName() const override {
        return Morrowgate::KestroCasino::DialogName::INPUT_BLOCKER;
    }
    Platform::Routine AnimateOpen() override;
    Platform::Routine AnimateClose() override;

    bool IsSpinning() const { return spin_.IsActive(); }

protected:
    void OnCreated() override;

private:
    Platform::UI::TweenHandle spin_;
};
