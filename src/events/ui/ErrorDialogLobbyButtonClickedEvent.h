#pragma once
// ERROR_DIALOG_LOBBY_BUTTON_CLICKED: the in-game error dialog's lobby button; the web game host
// returns to the lobby.
#include "framework/events/BaseEvent.h"

class ErrorDialogLobbyButtonClickedEvent : public Ostrel::Events::BaseEvent {
public:
    ErrorDialogLobbyButtonClickedEvent()
        : BaseEvent(Morrowgate::KestroCasino::BrindelEventType::ERROR_DIALOG_LOBBY_BUTTON_CLICKED) {}
};
