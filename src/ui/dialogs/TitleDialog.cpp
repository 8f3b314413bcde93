/*
 * Switches the start screen between two looks: the static logo with the login buttons, or the
 * animated logo with room for a status line. Button clicks and automatic start modes end in the
 * same attempt events, and the outcome is not awaited here. The Apple route first asks the sign-in
 * service and fills missing user fields from the stored credentials. OnCreated finds the helper
 * components and starts listening for the server configuration, and Destroy undoes the listening.
 * The start mode is acted on once, at the first open completion.
 */
#include "ui/dialogs/TitleDialog.h"

#include <utility>

#include "analytics/BrindelAnalyticsManager.h"
#include "app/App.h"
#include "app/AppleSignInPreserver.h"
#include "app/SIWA_Disabler.h"
#include "app/config/CasinoConfig.h"
#include "audio/AudioManager.h"
#include "events/ui/AppleConnectAttemptEvent.h"
#include "events/ui/FBConnectAttemptEvent.h"
#include "events/ui/GuestAuthAttemptEvent.h"
#include "framework/events/EventDispatcher.h"
#include "framework/exceptions/Exceptions.h"
#include "framework/logging/OstrelLogger.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"

using Morrowgate::KestroCasino::App;
using Morrowgate::KestroCasino::AppleConnectAttemptEvent;
using Morrowgate::KestroCasino::AppleSignInPreserver;
using Morrowgate::KestroCasino::Analytics::BrindelAnalyticsManager;
using Morrowgate::KestroCasino::BrindelEventType;
using Morrowgate::KestroCasino::FBConnectAttemptEvent;
using Morrowgate::KestroCasino::GuestAuthAttemptEvent;
using Morrowgate::KestroCasino::SIWA_Disabler;
using Ostrel::Events::Callback;
using Ostrel::Events::EventDispatcher;
using Ostrel::Logging::OstrelLogger;
using Platform::Sdk::AppleCredentialState;
using Platform::Sdk::AppleSignInAnswer;

namespace {

void PlayClick() {
    if (auto* audio = Morrowgate::KestroCasino::AudioManager::Instance())
        audio->PlaySound(Morrowgate::KestroCasino::AudioId::SFX_CLICK);
}

} // namespace

void TitleDialog::OnCreated() {
    KBDialog::OnCreated();
    isModal = false;
    isOpenSfxEnabled = false;
    // Empty text returns before any button is touched, so this call is harmless while the template
    // has not yet assigned the dialog's fields.
    SetStatusText("");
    disabler = Object().GetComponentInChildren<SIWA_Disabler>(true);
    siwa = Object().GetComponentInChildren<Platform::Sdk::AppleSignIn>(true);
    savedCredentials = Object().GetComponentInChildren<AppleSignInPreserver>(true);
    EventDispatcher::AddListener(ToString(BrindelEventType::SERVER_CONFIG_LOADED),
                                 Callback(this, &TitleDialog::OnServerConfigLoaded));
    listening_ = true;
}

void TitleDialog::Destroy() {
    // The flag keeps a second Destroy, or one without OnCreated, from removing a listener that is
    // not there.
    if (listening_)
        EventDispatcher::RemoveListener(ToString(BrindelEventType::SERVER_CONFIG_LOADED),
                                        Callback(this, &TitleDialog::OnServerConfigLoaded));
    listening_ = false;
    // The dots write to statusText, so they stop before the base class tears the dialog down.
    dotsRoutine.Stop();
    KBDialog::Destroy();
}

void TitleDialog::OnEnabled() {
    KBDialog::OnEnabled();
    UpdateCopyright();
}

void TitleDialog::OnServerConfigLoaded(const Ostrel::Events::IEvent&) { UpdateCopyright(); }

// Runs both when the dialog is enabled and when the configuration arrives, because either can come
// first. Until the configuration has its cache part, the line is blank.
void TitleDialog::UpdateCopyright() {
    if (!copyrightText) return;
    auto* app = App::Instance();
    const auto* config = app ? app->CasinoConfig() : nullptr;
    copyrightText->SetText(config && config->cache ? config->cache->CopyrightYearText : "");
}

// A dialog opened without data counts as HideLoginChoice: it waits with the buttons hidden and
// starts no sign-in.
TitleDialog::LoginTypes TitleDialog::StartMode() const {
    if (auto* data = GetDialogData<TitleDialogData>()) return data->loginType;
    return LoginTypes::HideLoginChoice;
}

// The three automatic modes also begin with the buttons hidden. Their sign-in starts later, in
// OnOpenComplete.
void TitleDialog::Open(bool) {
    KBDialog::Open(false);
    if (StartMode() == LoginTypes::ShowLoginChoice)
        ShowActionButtons();
    else
        HideActionButtons();
}

Platform::Routine TitleDialog::AnimateOpen() {
    co_await Platform::Wait::NextFrame();
    OnOpenComplete();
}

void TitleDialog::OnOpenComplete() {
    KBDialog::OnOpenComplete();
    if (auto* analytics = BrindelAnalyticsManager::Instance()) {
        // The flag lives on the analytics manager, not on the dialog, so a title dialog created
        // later does not report the app load again. The login screen event below is sent at each
        // open completion.
        if (!analytics->loadedOnce) {
            analytics->DispatchAppLoadEvent(Platform::Time::RealTimeSinceStart());
            analytics->loadedOnce = true;
        }
        analytics->DispatchLoginScreenLoadEvent();
    }
    // Opening the same dialog again must not repeat the automatic sign-in, so the mode is marked
    // as used before its event goes out.
    if (startModeUsed_) return;
    startModeUsed_ = true;
    switch (StartMode()) {
    case LoginTypes::AutoLoginAsGuest: EventDispatcher::TriggerEvent(GuestAuthAttemptEvent()); break;
    case LoginTypes::AutoLoginAsFBUser: EventDispatcher::TriggerEvent(FBConnectAttemptEvent()); break;
    case LoginTypes::AutoLoginAsAppleUser: {
        std::string userId = StoredField(AppleSignInPreserver::USER_ID);
        // Without the service no answer would ever come, and the player would be left on the
        // loading look with no way to sign in.
        if (!siwa) {
            OstrelLogger::Warning("TitleDialog - no Apple sign-in service; showing the login buttons");
            ShowActionButtons();
            break;
        }
        siwa->GetCredentialState(userId, [this](AppleSignInAnswer answer) { OnAppleCredentialCallback(std::move(answer)); });
        break;
    }
    case LoginTypes::ShowLoginChoice:
    case LoginTypes::HideLoginChoice: break;
    }
}

// A status line and the login buttons exclude each other: non-empty text hides the buttons, while
// empty text only clears the line and leaves them alone. With optional set, text that arrives
// while the buttons show is dropped, so a late progress message can't take them away.
void TitleDialog::SetStatusText(const std::string& text, bool optional) {
    if (optional && actionButtonsVisible) return;
    // The old routine must end before the new text is set, or its next step would write the
    // previous status back.
    dotsRoutine.Stop();
    if (statusText) statusText->SetText(text);
    if (text.empty()) return;
    // On an inactive dialog the text is set without dots.
    if (Object().ActiveInHierarchy()) dotsRoutine = StartRoutine(AnimateDots(text));
    HideActionButtons();
}

// Takes the status by value because the routine outlives the call that started it. For "Loading"
// the line reads "Loading", "Loading.", "Loading..", "Loading...", "Loading" at half-second steps.
// The plain text ends one round and begins the next, so it stays for a full second in a cycle of
// 2.5 seconds.
Platform::Routine TitleDialog::AnimateDots(std::string status) {
    static constexpr const char* kDots[] = {"", ".", "..", "...", ""};
    for (int step = 0;; step = (step + 1) % 5) {
        // An emptied line is also a stop signal. Without this check the next step would bring the
        // cleared status back.
        if (!statusText || statusText->GetText().empty()) co_return;
        statusText->SetText(status + kDots[step]);
        co_await Platform::Wait::Seconds(DOTS_STEP_SECONDS);
    }
}

void TitleDialog::ShowAnimatedLogo(bool animated) {
    if (loadingLogo) loadingLogo->SetActive(animated);
    if (logo) logo->SetActive(!animated);
}

void TitleDialog::ShowActionButtons() {
    ShowAnimatedLogo(false);
    // Must be empty text: any other would call HideActionButtons from within SetStatusText.
    SetStatusText("");
    SetButtonsShown(true);
}

void TitleDialog::HideActionButtons() {
    ShowAnimatedLogo(true);
    SetButtonsShown(false);
}

// Picks the button set first, then applies shown to it. The plain set is switched on whenever the
// Apple set is off, even if shown is false, because the choice below reads its active state. If an
// earlier call had hidden the plain set and this step were missing, the Apple set would be chosen
// instead.
void TitleDialog::SetButtonsShown(bool shown) {
    if (disabler) disabler->SetVisibility(SIWA_Buttons);
    if (nonSIWA_Buttons) nonSIWA_Buttons->SetActive(!(SIWA_Buttons && SIWA_Buttons->ActiveSelf()));
    activeButtons = nonSIWA_Buttons && nonSIWA_Buttons->ActiveSelf() ? nonSIWA_Buttons : SIWA_Buttons;
    // With no set to act on, actionButtonsVisible keeps its earlier value.
    if (!activeButtons) return;
    activeButtons->SetActive(shown);
    actionButtonsVisible = shown;
}

void TitleDialog::AutoLoginAsFbUser() { EventDispatcher::TriggerEvent(FBConnectAttemptEvent()); }

void TitleDialog::OnGuestButtonClicked() {
    PlayClick();
    // The buttons go away before the event, so a handler that shows them again on failure has the
    // last word.
    HideActionButtons();
    EventDispatcher::TriggerEvent(GuestAuthAttemptEvent());
}

void TitleDialog::OnFacebookButtonClicked() {
    PlayClick();
    HideActionButtons();
    EventDispatcher::TriggerEvent(FBConnectAttemptEvent());
}

void TitleDialog::OnAppleButtonClicked() {
    PlayClick();
    HideActionButtons();
    StartAppleLogin();
}

void TitleDialog::StartAppleLogin() {
    if (!siwa) {
        OstrelLogger::Warning("TitleDialog - no Apple sign-in service; showing the login buttons");
        ShowActionButtons();
        return;
    }
    siwa->Login([this](AppleSignInAnswer answer) { LogIntoAppleCallback(std::move(answer)); });
}

// Answers the check of a stored Apple user. Any state but Authorized leads to a full login. An
// authorized user needs no login, so the event's user fields are all taken from storage.
void TitleDialog::OnAppleCredentialCallback(AppleSignInAnswer answer) {
    if (answer.credentialState != AppleCredentialState::Authorized) {
        HideActionButtons();
        StartAppleLogin();
        return;
    }
    answer.userInfo.displayName = StoredField(AppleSignInPreserver::USER_DISPLAY_NAME);
    answer.userInfo.email = StoredField(AppleSignInPreserver::USER_EMAIL);
    answer.userInfo.userId = StoredField(AppleSignInPreserver::USER_ID);
    answer.userInfo.idToken = StoredField(AppleSignInPreserver::USER_ID_TOKEN);
    EventDispatcher::TriggerEvent(AppleConnectAttemptEvent(std::move(answer)));
}

void TitleDialog::LogIntoAppleCallback(AppleSignInAnswer answer) {
    if (!answer.error.empty()) {
        OstrelLogger::Warning("TitleDialog - Apple sign-in failed: " + answer.error);
        ShowActionButtons();
        return;
    }
    // Apple hands over the name and email only at the first authorization. Later answers leave
    // them empty, so the stored values are filled in before saving. Saving first would overwrite a
    // stored name with "".
    if (answer.userInfo.displayName.empty())
        answer.userInfo.displayName = StoredField(AppleSignInPreserver::USER_DISPLAY_NAME);
    if (answer.userInfo.email.empty()) answer.userInfo.email = StoredField(AppleSignInPreserver::USER_EMAIL);
    // Has to come before the event, which moves the answer away.
    SaveAppleCredentials(answer.userInfo);
    EventDispatcher::TriggerEvent(AppleConnectAttemptEvent(std::move(answer)));
}

// The fields are written in order, and a throw skips those after it. The error is logged and not
// passed on, so the sign-in continues even when nothing could be stored.
void TitleDialog::SaveAppleCredentials(const Platform::Sdk::AppleUserInfo& info) {
    if (!savedCredentials) return;
    try {
        savedCredentials->SetEncryptedKey(AppleSignInPreserver::USER_DISPLAY_NAME, info.displayName);
        savedCredentials->SetEncryptedKey(AppleSignInPreserver::USER_EMAIL, info.email);
        savedCredentials->SetEncryptedKey(AppleSignInPreserver::USER_ID, info.userId);
        savedCredentials->SetEncryptedKey(AppleSignInPreserver::USER_ID_TOKEN, info.idToken);
    } catch (const Ostrel::Exceptions::InvalidOperationException& error) {
        OstrelLogger::Error(std::string("TitleDialog - the Apple sign-in fields were not stored: ") + error.what());
    }
}

// A missing store, a field that does not verify and a failed read all give "", so callers treat
// them alike, as a value that is not there.
std::string TitleDialog::StoredField(const char* key) const {
    if (!savedCredentials) return "";
    try {
        return savedCredentials->GetDecryptedKey(key);
    } catch (const Ostrel::Exceptions::InvalidDataException&) {
        OstrelLogger::Error(std::string("TitleDialog - the stored Apple field ") + key + " does not verify; ignored");
    } catch (const Ostrel::Exceptions::InvalidOperationException& error) {
        OstrelLogger::Error(std::string("TitleDialog - ") + error.what());
    }
    return "";
}
