#pragma once
// A second error dialog answering ERROR_GENERIC: one plain text and a lobby button wired in its
// template, which asks the web game host to return to the lobby.
#include <string>

#include "ui/dialogs/KBDialog.h"

namespace Platform::UI {
class Text;
}

class ErrorDialogController : public KBDialog {
public:
    Platform::UI::Text* errorText = nullptr;

    Morrowgate::KestroCasino::DialogName GetDialogName() const override {
        return Morrowgate::KestroCasino::DialogName::ERROR_GENERIC;
    }
    void Configure(const std::string& errorMessage);
    // Click sound, then ERROR_DIALOG_LOBBY_BUTTON_CLICKED.
    void OnLobbyButtonPress();
};
