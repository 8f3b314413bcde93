#pragma once
// The generic marketing dialog (MARKETING_GENERIC) that the deep-link router opens for campaign
// answers and popup payloads: a title and a body from SwrveGenericDialogData; button 0 collects
// the campaign (coin animation and analytics of the grant) or just closes.
#include "ui/dialogs/KBDialog.h"

namespace Platform::UI {
class Text;
}

class SwrveGenericDialog : public KBDialog {
public:
    enum class ActionButtons { Ok = 0 };

    Platform::UI::Text* titleText = nullptr;
    Platform::UI::Text* bodyText = nullptr;

    Morrowgate::KestroCasino::DialogName GetDialogName() const override {
        return Morrowgate::KestroCasino::DialogName::MARKETING_GENERIC;
    }
    // Fails without SwrveGenericDialogData.
    void Init() override;
    void OnActionButtonClicked(int buttonIndex) override;
    void OnOkButtonClicked();
    // Buttons off while an in-app marketing message shows.
    void OnIAMShowing(bool isShowing);

private:
    void ReportGrant() const;
};
