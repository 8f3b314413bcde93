/*
 * Closes the dialog without animation before sending the reload event, so that its own close comes
 * ahead of the reload's work.
 */
#include "ui/connection/SessionEndedDialog.h"

#include "events/app/ReloadLobbyAsNewUserEvent.h"
#include "framework/events/EventDispatcher.h"

void SessionEndedDialog::OnActionButtonClicked(int buttonIndex) {
    if (buttonIndex != static_cast<int>(ActionButtons::Login)) return;
    Close(true);
    Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::ReloadLobbyAsNewUserEvent(false));
}
