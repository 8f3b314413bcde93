/*
 * Takes an address from the input field through validation, the server call and the profile
 * update, then closes the dialog. Each edit sets whether the submit button can be pressed, and
 * submitting checks the text once more. The answer comes back through callbacks that first ask
 * StillConcerns, then end in either OnEmailAnswer or OnEmailFail. Both report the result to
 * analytics, and a failure also opens an error popup.
 */
#include "ui/profile/EmailInputDialog.h"

#include <memory>

#include "analytics/BrindelAnalyticsManager.h"
#include "app/App.h"
#include "framework/logging/OstrelLogger.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Weak.h"
#include "platform/net/MailAddress.h"
#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/SystemDialogData.h"

using Morrowgate::KestroCasino::App;
using Morrowgate::KestroCasino::DialogName;
using Morrowgate::KestroCasino::PopupManager;
using Morrowgate::KestroCasino::Analytics::BrindelAnalyticsManager;
using UserAPI = Ostrel::GameHub::GameService::UserAPI;

void EmailInputDialog::Init() {
    KBDialog::Init();
    // The listener runs only on a change, so the button needs a state before the first edit.
    Validate(" ");
    // The stored id keeps a repeated Init from adding a second listener.
    if (emailInput && !emailListener_)
        emailListener_ = emailInput->onValueChanged.Add([this](const std::string& text) { Validate(text); });
}

void EmailInputDialog::OnDestroyed() {
    if (emailInput && emailListener_) emailInput->onValueChanged.Remove(emailListener_);
    emailListener_ = 0;
    KBDialog::OnDestroyed();
}

bool EmailInputDialog::IsSubmittable(const std::string& text) {
    return !text.empty() && Platform::Net::MailAddress::IsPlainAddress(text);
}

void EmailInputDialog::Validate(const std::string& text) {
    if (!actionButtons.empty() && actionButtons[0]) actionButtons[0]->interactable = IsSubmittable(text);
}

void EmailInputDialog::OnActionButtonClicked(int buttonIndex) {
    if (buttonIndex == static_cast<int>(ActionButtons::Submit))
        OnEmailSubmit();
    else
        LogUnhandledButton(buttonIndex);
}

void EmailInputDialog::OnEmailSubmit() {
    const std::string text = emailInput ? emailInput->GetText() : "";
    // The button may be pressed only for a plain address; a script or a late change must not
    // send anything else.
    if (!IsSubmittable(text)) {
        Validate(text);
        return;
    }
    finalEmail = text;
    if (auto* analytics = BrindelAnalyticsManager::Instance()) analytics->DispatchEmailSubmitEvent(finalEmail);
    auto* app = App::Instance();
    auto* service = app ? app->GameService() : nullptr;
    if (!service) {
        // Without a client the submit ends like a failed call, with the analytics event, the error
        // popup and the close.
        OnEmailFail("no game-hub client");
        return;
    }
    UserAPI::EmailRequest request;
    request.hash = app->AuthHash();
    request.email = finalEmail;
    const std::string playerId = app->UserInfo() ? app->UserInfo()->ID.value_or("") : "";
    // The callbacks may run after the dialog is gone, so they hold a weak handle instead of this.
    // The player id and the address are copied at sending, because the profile and finalEmail can
    // change before the answer comes.
    Platform::Weak<EmailInputDialog> self(this);
    service->User->UpdateEmail(
        request,
        [self, playerId, sent = finalEmail](const auto&, const std::optional<EmailResponse>& answer) {
            if (auto* dialog = self.Get(); dialog && dialog->StillConcerns(playerId)) dialog->OnEmailAnswer(sent, answer);
        },
        [self, playerId](const auto&, const std::string& message) {
            if (auto* dialog = self.Get(); dialog && dialog->StillConcerns(playerId)) dialog->OnEmailFail(message);
        });
}

bool EmailInputDialog::StillConcerns(const std::string& playerId) const {
    if (IsClosing() || IsDestroying()) return false;
    auto* app = App::Instance();
    if (!app) return false;
    // An empty id means no player was known at sending, and the answer then counts for whoever is
    // there now. Otherwise the ids must be equal: a request sent for "42" is dropped once the
    // profile holds "43".
    return playerId.empty() || (app->UserInfo() && app->UserInfo()->ID.value_or("") == playerId);
}

void EmailInputDialog::OnEmailAnswer(const std::string& sent, const std::optional<EmailResponse>& answer) {
    if (!answer) {
        OnEmailFail("no answer");
        return;
    }
    const int32_t code = answer->errorCode;
    // Just these three codes count as a refusal; with any other code the address goes into the
    // profile.
    const bool refused = code == 10 || code == 31 || code == 32;
    if (auto* analytics = BrindelAnalyticsManager::Instance())
        analytics->DispatchBackendAPIEvent(API_CALL, !refused, refused ? "error code " + std::to_string(code) : "");
    if (refused) {
        ShowErrorAndClose();
        return;
    }
    // No null check is needed here, since the callback calls this only after StillConcerns has
    // found an app.
    auto* app = App::Instance();
    if (app->UserInfo()) {
        // SetUserInfo takes a whole record, so a copy is changed in one field to keep the others.
        App::UserInfoRecord updated = *app->UserInfo();
        updated.Email = sent;
        app->SetUserInfo(std::move(updated));
    }
    // Where consent is asked for, only a player who gave it reaches the marketing provider.
    if (!app->GDPRCountry || app->GDPRAccepted) app->UpdateMarketingUserAttributes({{"email", sent}});
    CloseEmailInput();
}

void EmailInputDialog::OnEmailFail(const std::string& message) {
    if (auto* analytics = BrindelAnalyticsManager::Instance()) analytics->DispatchBackendAPIEvent(API_CALL, false, message);
    ShowErrorAndClose();
}

void EmailInputDialog::ShowErrorAndClose() {
    if (auto* popups = PopupManager::Instance()) {
        auto data = std::make_shared<ErrorGenericDialogData>(ERROR_BODY);
        data->Title = ERROR_TITLE;
        popups->CreatePopup(DialogName::ERROR_GENERIC, {.data = data});
    }
    CloseEmailInput();
}

void EmailInputDialog::CloseEmailInput() {
    // Closing by name leaves the error popup open, which has a different name. Without a manager
    // the dialog closes itself.
    if (auto* popups = PopupManager::Instance())
        popups->CloseActiveDialogsByName(DialogName::EMAIL_INPUT, false);
    else
        Close(false);
}
