#pragma once
// The marketing-consent dialog (GDPR_MARKETING_OPT_IN): asks whether the player allows
// marketing e-mails and records the answer in the player's data and with the server's consent
// call. Any close without an answer counts as a refusal; an answer once given is never
// overwritten by a later close. Main thread only.
#include "ui/dialogs/DialogData.h"
#include "ui/dialogs/KBDialog.h"

class GDPRDialogData : public DialogData {};

class GDPRMarketingDialog : public KBDialog {
public:
    enum class ActionButtons { AllowEmails = 0, DenyEmails = 1 };

    GDPRMarketingDialog() { isOpenSfxEnabled = true; }

    Morrowgate::KestroCasino::DialogName GetDialogName() const override {
        return Morrowgate::KestroCasino::DialogName::GDPR_MARKETING_OPT_IN;
    }
    void OnActionButtonClicked(int buttonIndex) override;
    void OnAllowEmails();
    void OnDenyEmails();
    // Records a refusal, then closes animated whatever skipAnim says.
    void Close(bool skipAnim) override;

private:
    void Answer(bool allowConsent);
    void SetDatabaseValues(bool allowConsent);

    bool answered_ = false;
};
