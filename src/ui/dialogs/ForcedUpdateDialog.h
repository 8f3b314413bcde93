#pragma once
// The forced-update dialog (FORCED_UPDATE), shown when this build is older than the configured
// minimum: button 0 opens the app's store page and the dialog stays open.
#include "ui/dialogs/KBDialog.h"

class ForcedUpdateDialog : public KBDialog {
public:
    enum class ActionButtons { Update = 0 };

    Morrowgate::KestroCasino::DialogName GetDialogName() const override {
        return Morrowgate::KestroCasino::DialogName::FORCED_UPDATE;
    }
    void OnActionButtonClicked(int buttonIndex) override;
};
