#pragma once
// A generic call-to-action dialog (CTA_GENERIC): a background picture and a button picture from
// CTAGenericDialogData over an opaque scrim; button 0 closes it.
#include "ui/dialogs/KBDialog.h"

namespace Platform::UI {
class Image;
}

class CTAGenericDialog : public KBDialog {
public:
    enum class ActionButtons { Action = 0 };

    Platform::UI::Image* backgroundImage = nullptr;
    Platform::UI::Image* buttonImage = nullptr;

    Morrowgate::KestroCasino::DialogName GetDialogName() const override {
        return Morrowgate::KestroCasino::DialogName::CTA_GENERIC;
    }
    // Fails without CTAGenericDialogData.
    void Init() override;
    void OnActionButtonClicked(int buttonIndex) override;
};
