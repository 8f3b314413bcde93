/*
 * Shows a title and body taken from its dialog data and reports openings under the default title
 * to analytics. The data must be set before Init, which copies the texts into the fields; the open
 * step later reads the same data again.
 */
#include "ui/dialogs/ErrorGenericDialog.h"

#include "analytics/BrindelAnalyticsManager.h"
#include "framework/exceptions/Exceptions.h"
#include "ui/dialogs/WebGameHost.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Text.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/SystemDialogData.h"

using namespace Morrowgate::KestroCasino;

void ErrorGenericDialog::Init() {
    KBDialog::Init();
    auto* data = GetDialogData<ErrorGenericDialogData>();
    // PopupManager::CreatePopup catches this, destroys the copy and passes the exception on.
    if (!data)
        throw Ostrel::Exceptions::InvalidOperationException(Object().Name() +
                                                            ".Init() - ERROR_GENERIC needs ErrorGenericDialogData");
    if (titleText) titleText->SetText(data->Title);
    if (bodyText) bodyText->SetText(data->Body);
}

void ErrorGenericDialog::OnOpenComplete() {
    auto* data = GetDialogData<ErrorGenericDialogData>();
    // A caller that set its own title gets no report.
    if (data && data->Title == ErrorGenericDialogData::DEFAULT_TITLE_TEXT) {
        // The place is "machine" when a return to the lobby is possible and "lobby" otherwise. The
        // text on screen is sent, or the data's body when there is no body field.
        if (auto* analytics = Analytics::BrindelAnalyticsManager::Instance())
            analytics->DispatchSWWErrorEvent(IsReturnToLobbyPossible() ? "machine" : "lobby",
                                             bodyText ? bodyText->GetText() : data->Body);
    }
    KBDialog::OnOpenComplete();
}

void ErrorGenericDialog::OnActionButtonClicked(int buttonIndex) {
    if (buttonIndex == static_cast<int>(ActionButtons::OK)) Close(false);
}

std::string ErrorGenericDialog::GetErrorMessage() const {
    auto* data = GetDialogData<ErrorGenericDialogData>();
    return data ? data->Body : std::string{};
}

bool ErrorGenericDialog::IsReturnToLobbyPossible() {
    // A game page exists, or the title dialog is up: the lobby proper is not showing.
    if (auto* host = WebGameHost::Instance(); host && host->IsReturnToLobbyPossible()) return true;
    auto* popups = PopupManager::Instance();
    return popups && popups->GetActiveDialog(DialogName::TITLE);
}
