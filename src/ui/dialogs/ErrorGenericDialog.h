#pragma once
// The generic error dialog (ERROR_GENERIC) that every area uses to report a failure: a title and
// a body from ErrorGenericDialogData. Button 0 closes it; with the default title its opening is
// reported to analytics.
#include <string>

#include "ui/dialogs/KBDialog.h"

namespace Platform::UI {
class Text;
}

class ErrorGenericDialog : public KBDialog {
public:
    enum class ActionButtons { OK = 0 };

    Platform::UI::Text* titleText = nullptr;
    Platform::UI::Text* bodyText = nullptr;

    Morrowgate::KestroCasino::DialogName GetDialogName() const override {
        return Morrowgate::KestroCasino::DialogName::ERROR_GENERIC;
    }
    // Fails without ErrorGenericDialogData.
    void Init() override;
    void OnOpenComplete() override;
    void OnActionButtonClicked(int buttonIndex) override;
    std::string GetErrorMessage() const;

private:
    static bool IsReturnToLobbyPossible();
};
