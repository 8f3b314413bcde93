#pragma once
// SESSION_ENDED: the session ended because the account connected from another device; Login
// starts over with a fresh sign-in. Its texts come from the template. Main thread only.
#include "ui/dialogs/KBDialog.h"

class SessionEndedDialog : public KBDialog {
public:
    enum class ActionButtons { Login = 0 };

    Morrowgate::KestroCasino::DialogName GetDialogName() const override {
        return Morrowgate::KestroCasino::DialogName::SESSION_ENDED;
    }
    void OnActionButtonClicked(int buttonIndex) override;
};
