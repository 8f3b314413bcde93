// The reloads that send the player back to the title dialog. Each runs its steps in a fixed
// order; none resets the login kind, the lobby-load fields or the asset flags.
#include "app/App.h"
#include "events/app/AllowMarketingEventProcessing.h"
#include "events/app/ReloadLobbyAsNewUserEvent.h"
#include "events/lobby/NavigationHomeEvent.h"
#include "framework/events/EventDispatcher.h"
#include "lobby/LobbyManager.h"
#include "server/connection/ConnectionHelper.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/TitleDialog.h"

using Morrowgate::KestroCasino::AllowMarketingEventProcessing;
using Morrowgate::KestroCasino::NavigationHomeEvent;
using Morrowgate::KestroCasino::PopupManager;
using Morrowgate::KestroCasino::ReloadLobbyAsNewUserEvent;
using Ostrel::Events::EventDispatcher;

void LobbyManager::OnReloadLobbyAsNewUser(const Ostrel::Events::IEvent& event) {
    const auto* reload = dynamic_cast<const ReloadLobbyAsNewUserEvent*>(&event);
    const bool autoLogin = reload && reload->autoLogin;
    StopRoutines();
    // The sign-in in flight ends before its dialogs close, so their close actions lead nowhere.
    EndSignInAttempts();
    RetryAssetBundleDownload();
    EventDispatcher::TriggerEvent(NavigationHomeEvent());
    ReturnToLobby(true);
    StopLobbySounds();
    if (app) {
        app->ResetUserInfo();
        app->DisconnectWithoutTriggeringEvent();
    }
    CloseAllDialogs();
    ResetLoyalty();
    titleDialog = autoLogin ? ShowInitialTitleDialog() : OpenTitleDialog(TitleDialogLoginTypes::ShowLoginChoice, false);
    EventDispatcher::TriggerEvent(AllowMarketingEventProcessing(false));
}

void LobbyManager::OnReloadLobbyAfterDisconnect(const Ostrel::Events::IEvent&) {
    StopRoutines();
    EndSignInAttempts();
    CloseAllDialogs();
    ResetLoyalty();
    titleDialog = OpenTitleDialog(TitleDialogLoginTypes::ShowLoginChoice, false);
    ReturnToLobby(true);
    StopLobbySounds();
    EventDispatcher::TriggerEvent(AllowMarketingEventProcessing(false));
}

void LobbyManager::OnReloadLobbyAsFacebookUser(const Ostrel::Events::IEvent&) {
    ReloadAsSignedInUser(TitleDialogLoginTypes::AutoLoginAsFBUser);
}

void LobbyManager::OnReloadLobbyAsAppleUser(const Ostrel::Events::IEvent&) {
    ReloadAsSignedInUser(TitleDialogLoginTypes::AutoLoginAsAppleUser);
}

// The social and Apple reloads differ only in the title's start mode.
void LobbyManager::ReloadAsSignedInUser(TitleDialogLoginTypes mode) {
    StopRoutines();
    EndSignInAttempts();
    ReturnToLobby(true);
    StopLobbySounds();
    ResetLoyalty();
    if (auto* helper = app ? app->connectionHelper() : nullptr) helper->ResetDifferentDeviceConnection();
    CloseAllDialogs();
    titleDialog = OpenTitleDialog(mode, true);
    // Links wait for the lobby the new sign-in loads, as after a reload as a new user.
    EventDispatcher::TriggerEvent(AllowMarketingEventProcessing(false));
}

void LobbyManager::OnReloadLobbyAsGuest(const Ostrel::Events::IEvent&) {
    StopRoutines();
    EndSignInAttempts();
    ReturnToLobby(true);
    StopLobbySounds();
    ResetLoyalty();
    titleDialog = OpenTitleDialog(TitleDialogLoginTypes::AutoLoginAsGuest, true);
    EventDispatcher::TriggerEvent(AllowMarketingEventProcessing(false));
}

void LobbyManager::CloseAllDialogs() {
    if (auto* popups = PopupManager::Instance()) popups->CloseAllActiveDialogs(true);
}
