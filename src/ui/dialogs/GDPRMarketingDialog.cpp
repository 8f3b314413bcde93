/*
 * Takes one consent answer and writes it to the player's data, the server's consent call and the
 * application's flag. Buttons go through Answer and outside closes through Close; both share
 * answered_, which lets the first outcome through and blocks later ones.
 */
#include "ui/dialogs/GDPRMarketingDialog.h"

#include "app/App.h"
#include "app/UserDataKeys.h"
#include "audio/AudioManager.h"
#include "framework/logging/OstrelLogger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "server/api/GDPRAPI.h"

using Morrowgate::KestroCasino::App;
using Morrowgate::KestroCasino::UserDataKeys;

void GDPRMarketingDialog::OnActionButtonClicked(int buttonIndex) {
    if (auto* audio = Morrowgate::KestroCasino::AudioManager::Instance())
        audio->PlaySound(Morrowgate::KestroCasino::AudioId::SFX_CLICK);
    switch (buttonIndex) {
    case static_cast<int>(ActionButtons::AllowEmails):
        OnAllowEmails();
        return;
    case static_cast<int>(ActionButtons::DenyEmails):
        OnDenyEmails();
        return;
    default:
        Ostrel::Logging::OstrelLogger::Warning(
            Object().Name() + ".OnActionButtonClicked() WARNING - unhandled button press for buttonIndex:" +
            std::to_string(buttonIndex));
    }
}

void GDPRMarketingDialog::OnAllowEmails() { Answer(true); }
void GDPRMarketingDialog::OnDenyEmails() { Answer(false); }

void GDPRMarketingDialog::Close(bool) {
    // Answer closes through the base class and has already set answered_, so a Close that follows
    // an acceptance cannot store false over it.
    if (!answered_) {
        answered_ = true;
        SetDatabaseValues(false);
    }
    KBDialog::Close(false);
}

void GDPRMarketingDialog::Answer(bool allowConsent) {
    // Drops further clicks while the dialog is going away: Allow followed by Deny stores only
    // true.
    if (answered_) return;
    answered_ = true;
    SetDatabaseValues(allowConsent);
    KBDialog::Close(false);
}

void GDPRMarketingDialog::SetDatabaseValues(bool allowConsent) {
    auto* app = App::Instance();
    if (!app) {
        Ostrel::Logging::OstrelLogger::Error("GDPRMarketingDialog - no application object; the answer is not stored");
        return;
    }
    app->SetUserData(UserDataKeys::GDPR_EMAIL_CONSENT, allowConsent ? "true" : "false", allowConsent);
    // Without a game service the server request is skipped, but the flag below is still set.
    if (auto* service = app->GameService()) {
        Ostrel::GameHub::GameService::GDPRAPI::SetUserConsentRequest request;
        request.Hash = app->AuthHash();
        request.consents.emplace_back(Owner().UtcNow(), UserDataKeys::GDPR_EMAIL_CONSENT, allowConsent);
        service->GDPR->SetUserConsents(request, nullptr, nullptr);
    }
    // A refusal also takes back an acceptance the client still holds.
    app->GDPRAccepted = allowConsent;
    // Runs last, after the consent has been stored and the flag is true.
    if (allowConsent) app->TrySendEmailToMarketingProvider();
}
