/*
 * Shows an error text and answers the lobby button with a click sound and an event; nothing here
 * closes the dialog.
 */
#include "ui/dialogs/ErrorDialogController.h"

#include "audio/AudioManager.h"
#include "framework/events/EventDispatcher.h"
#include "platform/ui/Text.h"
#include "events/ui/ErrorDialogLobbyButtonClickedEvent.h"
#include "events/ui/SwrveScrimUpdateEvent.h"

void ErrorDialogController::Configure(const std::string& errorMessage) {
    if (errorText) errorText->SetText(errorMessage);
}

void ErrorDialogController::OnLobbyButtonPress() {
    if (auto* audio = Morrowgate::KestroCasino::AudioManager::Instance())
        audio->PlaySound(Morrowgate::KestroCasino::AudioId::SFX_CLICK);
    // Raised with or without an audio manager, since the sound is optional.
    Ostrel::Events::EventDispatcher::TriggerEvent(ErrorDialogLobbyButtonClickedEvent());
}
