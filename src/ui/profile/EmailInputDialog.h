#pragma once
// The e-mail input dialog (EMAIL_INPUT): takes a plain mail address, sends it to the server and,
// once the server has taken it, keeps it in the profile and hands it to the marketing provider.
// Submitting an address is not consent to marketing: the provider hears it only where no consent
// is needed or consent was given. An answer that arrives after the dialog has closed, or for
// another player, is dropped.
//
// Main thread only; the server's answer arrives on the main thread.
#include <optional>
#include <string>

#include "platform/ui/Listeners.h"
#include "server/api/UserAPI.h"
#include "ui/dialogs/KBDialog.h"

namespace Platform::UI {
class InputField;
}

class EmailInputDialog : public KBDialog {
public:
    enum class ActionButtons { Submit = 0 };
    using EmailResponse = Ostrel::GameHub::GameService::UserAPI::EmailResponse;

    static constexpr const char* ERROR_TITLE = "Error";
    static constexpr const char* ERROR_BODY = "Error submitting the email address, please try again.";
    static constexpr const char* API_CALL = "email";

    // Set with the template.
    Platform::UI::InputField* emailInput = nullptr;
    std::string finalEmail;

    Morrowgate::KestroCasino::DialogName GetDialogName() const override {
        return Morrowgate::KestroCasino::DialogName::EMAIL_INPUT;
    }
    void Init() override;
    void OnActionButtonClicked(int buttonIndex) override;
    void OnEmailSubmit();

    // Whether the submit button may be pressed for this text.
    static bool IsSubmittable(const std::string& text);

protected:
    void OnDestroyed() override;

private:
    void Validate(const std::string& text);
    void OnEmailAnswer(const std::string& sent, const std::optional<EmailResponse>& answer);
    void OnEmailFail(const std::string& message);
    void ShowErrorAndClose();
    void CloseEmailInput();
    bool StillConcerns(const std::string& playerId) const;

    Platform::UI::ListenerId emailListener_ = 0;
};
