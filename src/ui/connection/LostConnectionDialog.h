#pragma once
// LOST_CONNECTION: the live connection is gone and nothing reconnects by itself. Retry connects
// again; after more than three failures in a row it starts over with a fresh sign-in instead.
// Opens and closes in one frame each, without a fade. Main thread only.
#include "ui/dialogs/KBDialog.h"

namespace Platform::UI {
class Text;
}

class LostConnectionDialog : public KBDialog {
public:
    enum class ActionButtons { Retry = 0 };

    Platform::UI::Text* titleText = nullptr;
    Platform::UI::Text* bodyText = nullptr;
    Platform::UI::Text* buttonText = nullptr;
    int connectionAttempts = 0;

    Morrowgate::KestroCasino::DialogName GetDialogName() const override {
        return Morrowgate::KestroCasino::DialogName::LOST_CONNECTION;
    }
    // With ErrorGenericDialogData its texts replace the template's.
    void Init() override;
    void SetConnectionAttempts(int attempts) { connectionAttempts = attempts; }
    void OnActionButtonClicked(int buttonIndex) override;
    Platform::Routine AnimateOpen() override;
    Platform::Routine AnimateClose() override;

private:
    static bool ConnectAgain();
};
