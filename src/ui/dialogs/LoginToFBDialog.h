#pragma once
// The LOGIN_TO_FB dialog: offers a social-network log-in; Connect restarts the lobby as a
// social-network user and closes the dialog. Main thread only.
#include "ui/dialogs/KBDialog.h"

class LoginToFBDialog : public KBDialog {
public:
    enum class ActionButtons { Connect = 0 };

    Morrowgate::KestroCasino::DialogName GetDialogName() const override {
        return Morrowgate::KestroCasino::DialogName::LOGIN_TO_FB;
    }
    void OnActionButtonClicked(int buttonIndex) override;
};
