/*
 * Connect raises the reload event first and then starts an animated close; other button indexes do
 * nothing.
 */
#include "ui/dialogs/LoginToFBDialog.h"

#include "events/ui/ReloadLobbyAsFBUserEvent.h"
#include "framework/events/EventDispatcher.h"

void LoginToFBDialog::OnActionButtonClicked(int buttonIndex) {
    if (buttonIndex != static_cast<int>(ActionButtons::Connect)) return;
    Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::ReloadLobbyAsFBUserEvent());
    Close(false);
}
