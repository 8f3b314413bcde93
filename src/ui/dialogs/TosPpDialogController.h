#pragma once
// The terms dialog (TOS_PP): shows the current terms text and records the player's acceptance
// of the current terms version. Closing it in any way accepts: the stored version is what the
// server holds the player to. Main thread only.
#include <string>

#include "ui/dialogs/DialogData.h"
#include "ui/dialogs/KBDialog.h"

namespace Platform::UI {
class Text;
}

class TosPPDialogData : public DialogData {
public:
    TosPPDialogData(std::string title, std::string confirmTitle, std::string confirmMessage, std::string mainMessage,
                    bool isUpdate)
        : Title(std::move(title)), ConfirmTitle(std::move(confirmTitle)), ConfirmMessage(std::move(confirmMessage)),
          MainMessage(std::move(mainMessage)), IsUpdate(isUpdate) {}

    std::string Title;
    std::string ConfirmTitle;
    std::string ConfirmMessage;
    std::string MainMessage;
    // The player had accepted an older version.
    bool IsUpdate = false;
};

class TosPpDialogController : public KBDialog {
public:
    enum class ActionButtons { Accept = 0, TOS = 1, PP = 2 };

    Platform::GameObject* regularTitle = nullptr;
    Platform::GameObject* updateTitle = nullptr;
    Platform::UI::Text* mainMessage = nullptr;

    Morrowgate::KestroCasino::DialogName GetDialogName() const override {
        return Morrowgate::KestroCasino::DialogName::TOS_PP;
    }
    void Init() override;
    void OnActionButtonClicked(int buttonIndex) override;
    void OnCloseButtonClicked() override;
    void OpenUrlInTab(const std::string& url);
};
