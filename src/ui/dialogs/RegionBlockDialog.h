#pragma once
// The region-block dialog (REGION_BLOCK), shown when sign-in reports the player's region as
// blocked. Its texts and close button come from its template; opening it is reported.
#include "ui/dialogs/KBDialog.h"

class RegionBlockDialog : public KBDialog {
public:
    Morrowgate::KestroCasino::DialogName GetDialogName() const override {
        return Morrowgate::KestroCasino::DialogName::REGION_BLOCK;
    }
    void Init() override;
};
