/*
 * Offers a retry or a fresh sign-in, chosen by connectionAttempts, which the opener sets once the
 * popup has been created. A retry calls Connect on the socket and then closes the dialog, so that
 * a further failure can open and count a new one.
 */
#include "ui/connection/LostConnectionDialog.h"

#include "app/App.h"
#include "events/app/ReloadLobbyAsNewUserEvent.h"
#include "framework/core/OstrelManager.h"
#include "framework/events/EventDispatcher.h"
#include "platform/log/Log.h"
#include "platform/ui/Text.h"
#include "server/socket/SocketIoManager.h"
#include "ui/dialogs/SystemDialogData.h"

using namespace Morrowgate::KestroCasino;

void LostConnectionDialog::Init() {
    KBDialog::Init();
    if (auto* data = GetDialogData<ErrorGenericDialogData>()) {
        if (titleText) titleText->SetText(data->Title);
        if (bodyText) bodyText->SetText(data->Body);
        if (buttonText) buttonText->SetText(data->ButtonText);
    }
}

// With connectionAttempts at 1 to 3 the button connects again; at 4 it reloads the lobby instead.
void LostConnectionDialog::OnActionButtonClicked(int buttonIndex) {
    if (buttonIndex != static_cast<int>(ActionButtons::Retry)) return;
    if (connectionAttempts > 3) {
        // The reload closes every dialog, this one included.
        Ostrel::Events::EventDispatcher::TriggerEvent(ReloadLobbyAsNewUserEvent(false));
        return;
    }
    // Without a socket to connect, the dialog stays: closing it would leave the player with
    // neither a connection nor a way to ask for one.
    if (ConnectAgain()) Close(false);
}

// True means only that Connect was called, not that the connection stands.
bool LostConnectionDialog::ConnectAgain() {
    auto* app = App::Instance();
    auto* root = Ostrel::Core::OstrelManager::Instance();
    SocketIoManager* socket = app ? app->SocketIo() : nullptr;
    if (!socket || !root) {
        Platform::Log::Error("LostConnectionDialog: no live socket to connect again");
        return false;
    }
    socket->Connect(root->Config().GameHubServer, app->AuthHash(), app->connectionHelper()->DetermineNewSessionStatus());
    return true;
}

// Must end in OnOpenComplete, which in the base dialog registers the input handlers and posts
// DIALOG_OPEN_COMPLETE.
Platform::Routine LostConnectionDialog::AnimateOpen() {
    co_await Platform::Wait::NextFrame();
    OnOpenComplete();
}

// Must end in OnCloseComplete, or the dialog would stay active and its close callback would not
// run.
Platform::Routine LostConnectionDialog::AnimateClose() {
    co_await Platform::Wait::NextFrame();
    OnCloseComplete();
}
