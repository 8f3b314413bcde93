// The settings dialog's ways out of the app: the pages in the system browser, the support and
// account-deletion requests, log-in and log-out.
#include "analytics/BrindelAnalyticsManager.h"
#include "app/App.h"
#include "app/AppleSignInPreserver.h"
#include "app/FacebookHandler.h"
#include "app/config/CasinoConfig.h"
#include "audio/AudioManager.h"
#include "events/app/ReloadLobbyAsNewUserEvent.h"
#include "framework/core/OstrelManager.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"
#include "framework/web/PageAddress.h"
#include "framework/web/UriQueryBuilder.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Weak.h"
#include "platform/sdk/FacebookSdk.h"
#include "platform/sdk/SystemBrowser.h"
#include "ui/settings/SettingsDialog.h"

using namespace Morrowgate::KestroCasino;
using Ostrel::Logging::OstrelLogger;

namespace {

// Without an audio manager the click is silent and the caller carries on; the two report helpers
// below treat a missing analytics manager the same way.
void Play(AudioId id) {
    if (auto* audio = AudioManager::Instance()) audio->PlaySound(id);
}

void ReportClick(const char* uiName) {
    if (auto* analytics = Analytics::BrindelAnalyticsManager::Instance()) analytics->DispatchUIActionEvent(uiName, "click", "-");
}

void ReportLogOut(bool success) {
    if (auto* analytics = Analytics::BrindelAnalyticsManager::Instance()) analytics->DispatchFacebookAPIEvent("LogOut", success, "");
}

const Ostrel::Core::Config* Asset() {
    auto* root = Ostrel::Core::OstrelManager::Instance();
    return root ? &root->Config() : nullptr;
}

// App, casino config and link group are tested in that order, since each is reached through the
// one before. The result points into the config, so Link copies the string out at once and does
// not keep the pointer.
const ConfigGroupUrlLinks* UrlLinks() {
    auto* app = App::Instance();
    if (!app || !app->CasinoConfig() || !app->CasinoConfig()->urlLinks) return nullptr;
    return &*app->CasinoConfig()->urlLinks;
}

// The member pointer chooses the link, so one null check serves them all. Without a config the
// result is an empty string, which the request-address methods test before they append a query.
std::string Link(std::string ConfigGroupUrlLinks::*member) {
    const auto* links = UrlLinks();
    return links ? links->*member : std::string();
}

std::string AssetLink(std::string Ostrel::Core::Config::*member) {
    const auto* asset = Asset();
    return asset ? asset->*member : std::string();
}

// A support address carries the player's ID and username in its query, so the warnings pass
// addresses through ForLog instead of printing them raw.
std::string PageOnly(const std::string& address) { return Ostrel::Web::PageAddress::ForLog(address); }

} // namespace

bool SettingsDialog::IsOpenableAddress(const std::string& address) { return Ostrel::Web::PageAddress::IsOpenable(address); }

// Sound and click report come before the address check, so a press on a refused page is still
// heard and counted. A null uiAction skips only the report, as the Like and Community buttons do.
void SettingsDialog::OpenPage(const std::string& address, const char* uiAction) {
    Play(AudioId::SFX_CLICK);
    if (uiAction) ReportClick(uiAction);
    if (!IsOpenableAddress(address)) {
        OstrelLogger::Warning(Object().Name() + " - refused to open a page that is not an https address: \"" +
                              PageOnly(address) + "\"");
        return;
    }
    StartRoutine(OpenAfterInputPause(address));
}

// The address is taken by value because the routine runs on after its caller has returned; a
// reference to the caller's local string would dangle once the pause ends. Without an app there is
// no pause and the page opens straight away.
Platform::Routine SettingsDialog::OpenAfterInputPause(std::string address) {
    if (auto* app = App::Instance()) co_await app->TemporarilyBlockInput(INPUT_PAUSE_SECONDS, false);
    Platform::Sdk::SystemBrowser::OpenURL(address);
}

void SettingsDialog::OnTwitterButtonClicked() { OpenPage(AssetLink(&Ostrel::Core::Config::TwitterURL), "twitter_link"); }
void SettingsDialog::OnFacebookButtonClicked() { OpenPage(AssetLink(&Ostrel::Core::Config::FacebookURL), "fb_link"); }
void SettingsDialog::OnInstagramButtonClicked() {
    OpenPage(AssetLink(&Ostrel::Core::Config::InstagramURL), "instagram_link");
}
void SettingsDialog::OnLikeButtonClicked() { OpenPage(AssetLink(&Ostrel::Core::Config::FacebookURL), nullptr); }
void SettingsDialog::OnCommunityButtonClicked() { OpenPage(AssetLink(&Ostrel::Core::Config::FacebookURL), nullptr); }
void SettingsDialog::OnLegalButtonClicked() { OpenPage(Link(&ConfigGroupUrlLinks::TermsOfServiceUrl), "tos"); }
void SettingsDialog::OnResponsiblePlayClicked() {
    OpenPage(Link(&ConfigGroupUrlLinks::ResponsiblePlayUrl), "responsible_play");
}
void SettingsDialog::OnPrivacyPolicyClicked() { OpenPage(Link(&ConfigGroupUrlLinks::PrivacyPolicyUrl), "privacy_policy"); }
void SettingsDialog::OnSelfExclusionClicked() { OpenPage(Link(&ConfigGroupUrlLinks::SelfExclusionUrl), "self_exclusion"); }

void SettingsDialog::OnSupportButtonClicked() {
    Play(AudioId::SFX_CLICK);
    ReportClick("support_link");
    MakeSupportRequest(false);
}

void SettingsDialog::OnDeleteAccountClicked() {
    Play(AudioId::SFX_CLICK);
    ReportClick("delete_account");
    MakeAccountDeleteRequest();
}

void SettingsDialog::OnRateButtonClicked() {
    Play(AudioId::SFX_CLICK);
    // The dialog may be gone when the pause ends, so the store opens only if the weak pointer
    // still finds it. It is passed as a parameter, not captured: the lambda is a temporary that
    // dies with this statement, while a coroutine's parameters are copied into its own frame.
    Platform::Weak<SettingsDialog> self(this);
    StartRoutine([](Platform::Weak<SettingsDialog> dialog) -> Platform::Routine {
        if (auto* app = App::Instance()) co_await app->TemporarilyBlockInput(INPUT_PAUSE_SECONDS, false);
        if (dialog.Get())
            if (auto* app = App::Instance()) app->OpenAppInStore();
    }(self));
}

std::vector<std::pair<std::string, std::string>> SettingsDialog::SupportRequestFields() {
    auto* app = App::Instance();
    const auto* user = app && app->UserInfo() ? &*app->UserInfo() : nullptr;
    // Without a tier the pair stays empty rather than claiming rank 0.
    const bool tier = user && user->LoyaltyTier;
    // All four pairs are present in this order even without a user; unknown values become empty
    // strings. A user with ID 42, name "ann" and tier 3 "Gold" gives gsid=42, username=ann,
    // tierrank=3 and tiername=Gold. The same list feeds the page's query and the help centre.
    return {{"gsid", user ? user->ID.value_or("") : ""},
            {"username", user ? user->Username.value_or("") : ""},
            {"tierrank", tier ? std::to_string(user->LoyaltyTier->Rank) : ""},
            {"tiername", tier ? user->LoyaltyTier->Name.value_or("") : ""}};
}

std::string SettingsDialog::SupportRequestAddress() {
    std::string page = Link(&ConfigGroupUrlLinks::SupportUrl);
    // Without a configured page the result stays empty; going on would produce a bare "?gsid=..."
    // with no page in front.
    if (page.empty()) return "";
    Ostrel::Web::UriQueryBuilder query;
    for (const auto& [key, value] : SupportRequestFields()) query.Item(key, value);
    // The "?" is added unconditionally, so the configured page is expected to have no query of its
    // own.
    return page + "?" + query.Query();
}

std::string SettingsDialog::AccountDeleteRequestAddress() {
    std::string page = Link(&ConfigGroupUrlLinks::DeleteAccountUrl);
    if (page.empty()) return "";
    auto* app = App::Instance();
    const auto* user = app && app->UserInfo() ? &*app->UserInfo() : nullptr;
    Ostrel::Web::UriQueryBuilder query;
    // Only the ID goes into this request, and it is sent with an empty value when no user is
    // loaded.
    query.Item("gsid", user ? user->ID.value_or("") : "");
    return page + "?" + query.Query();
}

// Web builds return without opening or logging anything. Otherwise the address is built at the
// time of the call, so it reflects the user loaded at that moment. No sound or click report
// happens here, because the help-centre fallbacks call this without a press.
void SettingsDialog::MakeSupportRequest(bool isWebBuild) {
    if (isWebBuild) return;
    std::string address = SupportRequestAddress();
    if (!IsOpenableAddress(address)) {
        OstrelLogger::Warning(Object().Name() + " - refused to open a support page that is not an https address: \"" +
                              PageOnly(address) + "\"");
        return;
    }
    StartRoutine(OpenAfterInputPause(address));
}

void SettingsDialog::MakeAccountDeleteRequest() {
    std::string address = AccountDeleteRequestAddress();
    if (!IsOpenableAddress(address)) {
        OstrelLogger::Warning(Object().Name() +
                              " - refused to open an account-deletion page that is not an https address: \"" +
                              PageOnly(address) + "\"");
        return;
    }
    StartRoutine(OpenAfterInputPause(address));
}

void SettingsDialog::AskGraphApiIfPageIsLiked() {
    // The answer may arrive after the dialog is destroyed. The callback therefore holds a weak
    // pointer: the analytics event is sent either way, and only the view update needs the dialog.
    Platform::Weak<SettingsDialog> self(this);
    Platform::Sdk::FacebookSdk::API("/me/likes/" + facebookPageId, [self](const Platform::Sdk::FacebookGraphResult& answer) {
        auto* analytics = Analytics::BrindelAnalyticsManager::Instance();
        if (!answer.Error.empty()) {
            if (analytics) analytics->DispatchFacebookAPIEvent("/me/likes/", false, answer.Error);
            return;
        }
        if (analytics) analytics->DispatchFacebookAPIEvent("/me/likes/", true, "");
        if (auto* dialog = self.Get()) {
            dialog->pageLiked = false;
            dialog->UpdateView(CurrentLobbyLoginType());
        }
    });
}

void SettingsDialog::ReloadAsNewUser() {
    Ostrel::Events::EventDispatcher::TriggerEvent(ReloadLobbyAsNewUserEvent(false));
}

void SettingsDialog::AttemptLogin() {
    // The dialog closes without its animation before the event is raised, so it is not left
    // closing while the lobby reloads.
    Close(true);
    ReloadAsNewUser();
}

void SettingsDialog::AttemptLogout() {
    switch (CurrentLobbyLoginType()) {
    case LoginType::Guest: ReloadAsNewUser(); break;
    case LoginType::Facebook: {
        // A second press while the network lets go would log out and reload twice.
        if (socialLogoutRunning_) return;
        Platform::Weak<SettingsDialog> self(this);
        // This serves both a failed log-out and one found already done, and it still raises the
        // reload event. It captures the weak pointer instead of this because the network may
        // answer after the dialog is gone.
        auto onFail = [self] {
            if (auto* dialog = self.Get()) dialog->socialLogoutRunning_ = false;
            ReportLogOut(false);
            Ostrel::Events::EventDispatcher::TriggerEvent(ReloadLobbyAsNewUserEvent(false));
        };
        auto* social = FacebookHandler::Instance();
        if (!social || !social->GetIsLoggedIn()) {
            OstrelLogger::Warning(Object().Name() + ".AttemptLogout() - WARNING already logged out");
            onFail();
            return;
        }
        // Set before the call, because an answer delivered during the call would clear the flag
        // first; setting it afterwards would then leave it true and block every later press.
        socialLogoutRunning_ = true;
        social->LogoutOfFacebook(
            [self] {
                ReportLogOut(true);
                // Only the dialog's own steps depend on it still existing; the report and the
                // reload go ahead without it. The dialog is updated and closed before the reload
                // event is raised.
                if (auto* dialog = self.Get()) {
                    dialog->socialLogoutRunning_ = false;
                    dialog->UpdateView(CurrentLobbyLoginType());
                    dialog->Close(true);
                }
                Ostrel::Events::EventDispatcher::TriggerEvent(ReloadLobbyAsNewUserEvent(false));
            },
            onFail);
        break;
    }
    case LoginType::Apple:
        // The preserver is emptied before the event, so the reload begins with its data already
        // deleted.
        AppleSignInPreserver::DeleteAll();
        ReloadAsNewUser();
        break;
    }
}
