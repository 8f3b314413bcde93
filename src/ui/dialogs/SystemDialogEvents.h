#pragma once
// The events of the system dialogs.
#include "framework/events/BaseEvent.h"

// ERROR_DIALOG_LOBBY_BUTTON_CLICKED: the in-game error dialog's lobby button; the web game host
// returns to the lobby.
class ErrorDialogLobbyButtonClickedEvent : public Ostrel::Events::BaseEvent {
public:
    ErrorDialogLobbyButtonClickedEvent()
        : BaseEvent(Morrowgate::KestroCasino::BrindelEventType::ERROR_DIALOG_LOBBY_BUTTON_CLICKED) {}
};

// SWRVE_SCRIM_UPDATE: shows or hides the marketing scrim.
class SwrveScrimUpdateEvent : public Ostrel::Events::BaseEvent {
public:
    explicit SwrveScrimUpdateEvent(bool scrimActive)
        : BaseEvent(Morrowgate::KestroCasino::BrindelEventType::SWRVE_SCRIM_UPDATE), scrimActive(scrimActive) {}
    bool scrimActive;
};
