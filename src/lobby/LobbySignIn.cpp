// The three sign-in roads of the lobby controller and their common end.
#include <algorithm>
#include <cctype>

#include "analytics/BrindelAnalyticsManager.h"
#include "app/App.h"
#include "app/FacebookHandler.h"
#include "events/app/AuthenticateCompleteEvent.h"
#include "events/ui/AppleConnectAttemptEvent.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"
#include "lobby/LobbyManager.h"
#include "platform/sdk/CrashReporting.h"
#include "platform/sdk/FacebookSdk.h"
#include "server/core/Redaction.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/SystemDialogData.h"
#include "ui/dialogs/TitleDialog.h"

using Morrowgate::KestroCasino::App;
using Morrowgate::KestroCasino::AppleConnectAttemptEvent;
using Morrowgate::KestroCasino::AuthenticateCompleteEvent;
using Morrowgate::KestroCasino::DialogName;
using Morrowgate::KestroCasino::FacebookHandler;
using Morrowgate::KestroCasino::PopupManager;
using Morrowgate::KestroCasino::Analytics::BrindelAnalyticsManager;
using Ostrel::Events::EventDispatcher;
using Ostrel::Logging::OstrelLogger;

namespace {

BrindelAnalyticsManager* Analytics() { return BrindelAnalyticsManager::Instance(); }

} // namespace

// Rounds the expiry down to a whole minute and moves it to a count from year one. An expiry of
// 1970-01-01 00:01:59 floors to 1 and gives 1035593281.
int64_t LobbyManager::MinutesSinceYearOne(std::chrono::sys_time<std::chrono::microseconds> expiry) {
    // 0001-01-01 00:00 lies this many whole minutes before 1970-01-01 00:00.
    constexpr int64_t kYearOneToEpochMinutes = 1035593280;
    // The floor goes toward the earlier minute on both sides of 1970, where a plain cast goes
    // toward zero: 30 seconds before the epoch counts as -1, not 0.
    return std::chrono::floor<std::chrono::minutes>(expiry).time_since_epoch().count() + kYearOneToEpochMinutes;
}

// Each of the three attempt handlers calls this first, so a new choice replaces the one in flight.
// The Apple routine is stopped apart from the app's own sign-in because it may still be waiting
// for the configuration, before the app has been asked for anything.
void LobbyManager::EndSignInAttempts() {
    appleAuthRoutine_.Stop();
    if (app) app->EndSignIn();
}

void LobbyManager::OnGuestAuthAttempt(const Ostrel::Events::IEvent&) {
    EndSignInAttempts();
    SetTitleStatus("Authorizing player as guest");
    if (!app) return;
    app->AuthenticateAsGuest(WhileAlive(&LobbyManager::OnGuestAuthSuccess), WhileAlive(&LobbyManager::OnGuestAuthFail));
}

void LobbyManager::OnGuestAuthSuccess() {
    // The guest kind is set only on success, while the other two roads set theirs at the attempt.
    // It has to stand before AuthCompleted, which reports it.
    currentLoginType_ = LoginType::Guest;
    if (auto* analytics = Analytics()) analytics->DispatchLoginEvent(std::string("login_action_guest"));
    SetTitleStatus("Guest auth successful.");
    AuthCompleted();
}

// The server's message is not shown; the dialog has a fixed body. The title buttons come back so
// that the player can choose a road again.
void LobbyManager::OnGuestAuthFail(const std::string&) {
    SetTitleStatus("Guest auth failed.");
    ShowLoginFailDialog(GUEST_AUTH_FAIL_BODY);
    SetTitleStatus("");
    ShowTitleButtons();
}

void LobbyManager::ShowLoginFailDialog(const std::string& body) { OpenErrorDialog(ErrorGenericDialogData(body)); }

// The data is copied into shared ownership, so callers may pass a temporary. A missing popup
// manager ends in the same warning as a refused popup.
void LobbyManager::OpenErrorDialog(const ErrorGenericDialogData& data) {
    auto* popups = PopupManager::Instance();
    if (!popups || !popups->CreatePopup(DialogName::ERROR_GENERIC, {.data = std::make_shared<ErrorGenericDialogData>(data)}))
        OstrelLogger::Warning("LobbyManager - an error dialog is open already; this one is not shown");
}

// With a login and its token at hand this goes straight to FBAuthAttempt. Otherwise it starts the
// login, and OnFBLoginSuccess joins the same road later. A login without a token counts as no
// login.
void LobbyManager::OnFBConnectAttempt(const Ostrel::Events::IEvent&) {
    EndSignInAttempts();
    currentLoginType_ = LoginType::Facebook;
    auto token = FacebookHandler::Instance()->GetIsLoggedIn() ? Platform::Sdk::FacebookSdk::CurrentAccessToken()
                                                              : std::nullopt;
    if (!token) {
        FBLoginAttempt();
        return;
    }
    FacebookInfo info;
    info.UserId = token->UserId;
    info.AccessToken = token->TokenString;
    info.SignedRequest = "";
    // A date, not the minutes left: the game hub reads this road's value so.
    info.ExpiresIn = MinutesSinceYearOne(std::chrono::floor<std::chrono::microseconds>(token->ExpirationTime));
    FBAuthAttempt(std::move(info));
}

void LobbyManager::FBLoginAttempt() {
    SetTitleStatus("Connecting with Facebook");
    FacebookHandler::Instance()->LoginToFacebook();
}

// An event of another type is dropped before the status changes, since it carries no login
// information to send.
void LobbyManager::OnFBLoginSuccess(const Ostrel::Events::IEvent& event) {
    const auto* success = dynamic_cast<const FacebookHandler::FBLoginSuccessEvent*>(&event);
    if (!success) return;
    SetTitleStatus("Facebook login successful.");
    // The login result's own value (minutes since 1970) is sent as it came.
    FBAuthAttempt(success->fbInfo);
}

// A cancelled login is logged, but otherwise ends like a failed one: dialog, cleared status,
// buttons back.
void LobbyManager::OnFBLoginFail(const Ostrel::Events::IEvent& event) {
    const auto* fail = dynamic_cast<const FacebookHandler::FBLoginFailEvent*>(&event);
    if (fail && fail->cancelled) OstrelLogger::Info("FBLogin.OnLoginFail - the User cancelled. " + fail->errorMsg);
    ShowLoginFailDialog(FB_LOGIN_FAIL_BODY);
    SetTitleStatus("");
    ShowTitleButtons();
}

void LobbyManager::FBAuthAttempt(FacebookInfo fbInfo) {
    SetTitleStatus("Authenticating Facebook user");
    if (!app) return;
    app->AuthenticateAsFBAccount(std::move(fbInfo), WhileAlive(&LobbyManager::OnFBAuthSuccess),
                                 WhileAlive(&LobbyManager::OnFBAuthFail));
}

void LobbyManager::OnFBAuthSuccess() {
    if (auto* analytics = Analytics()) analytics->DispatchLoginEvent(std::string("login_action_fb"));
    AuthCompleted();
}

void LobbyManager::OnFBAuthFail(const std::string& message) {
    ShowFBAuthFailDialog(message);
    auto* social = FacebookHandler::Instance();
    // A session left logged in would send the next attempt down the token road again, with the
    // token that has just been refused.
    if (social->GetIsLoggedIn()) social->LogoutOfFacebook(nullptr, nullptr);
    SetTitleStatus("");
    ShowTitleButtons();
}

void LobbyManager::ShowFBAuthFailDialog(const std::string& message) {
    DisplayErrorDialog(ErrorGenericDialogData(FB_AUTH_FAIL_BODY + WithoutSecrets(message) + "]\n"));
}

void LobbyManager::OnAppleConnectAttempt(const Ostrel::Events::IEvent& event) {
    EndSignInAttempts();
    currentLoginType_ = LoginType::Apple;
    const auto* attempt = dynamic_cast<const AppleConnectAttemptEvent*>(&event);
    AppleInfo info;
    if (attempt) {
        const auto& user = attempt->callbackArgs.userInfo;
        info.userId = user.userId;
        info.email = user.email;
        info.displayName = user.displayName;
        info.idToken = user.idToken;
    }
    // The handle is kept so that EndSignInAttempts can stop the routine while it waits.
    appleAuthRoutine_ = StartRoutine(AppleAuthAttempt(std::move(info)));
}

// The only road that waits for the casino configuration, looking again on each frame. The
// information is taken by value because the coroutine outlives the handler that built it.
Platform::Routine LobbyManager::AppleAuthAttempt(AppleInfo appleInfo) {
    SetTitleStatus("Authenticating to Apple Services");
    while (!app || !app->CasinoConfig()) co_await Platform::Wait::NextFrame();
    // Looked at after the wait, as a forced update may have opened meanwhile. The routine then
    // ends without calling either callback.
    if (IsForcedUpdateOpen()) co_return;
    app->AuthenticateWithApple(std::move(appleInfo), WhileAlive(&LobbyManager::OnAppleAuthSuccess),
                               WhileAlive(&LobbyManager::OnAppleAuthFailure));
}

void LobbyManager::OnAppleAuthSuccess() {
    if (auto* analytics = Analytics()) analytics->DispatchLoginEvent(std::string("login_action_apple"));
    AuthCompleted();
}

void LobbyManager::OnAppleAuthFailure(const std::string& message) {
    ShowAppleAuthFailDialog(message);
    SetTitleStatus("");
    ShowTitleButtons();
}

void LobbyManager::ShowAppleAuthFailDialog(const std::string& message) {
    DisplayErrorDialog(ErrorGenericDialogData(APPLE_AUTH_FAIL_BODY + WithoutSecrets(message) + "]\n"));
}

// Gathers the credentials this session holds and has them removed from a message before a dialog
// shows it. Without an app there are none to name, so only the general redaction runs.
std::string LobbyManager::WithoutSecrets(const std::string& message) const {
    if (!app) return Ostrel::GameHub::RedactSecrets(message);
    // A server that echoes the request must not put the player's credentials on screen.
    const std::string hash = app->AuthHash();
    // This and the hash are kept in named locals because the list holds views, which must stay
    // valid until RedactSecrets returns.
    const std::string userId = app->GetDecryptedUserId();
    std::vector<std::string_view> secrets{hash, app->AuthHashExt(), userId};
    // These three are optional: which of them are set depends on the road taken, and unset ones
    // are skipped.
    for (const auto* secret : {&app->fbInfo.AccessToken, &app->fbInfo.SignedRequest, &app->appleInfo.idToken})
        if (*secret) secrets.push_back(**secret);
    return Ostrel::GameHub::RedactSecrets(message, secrets);
}

// Ends the body with advice chosen by its wording, in any letter case: "No Internet" gets the
// browser advice, "Timed out" the plain retry, provided the fixed text around the message lacks
// the word. The guest failure and the Facebook login failure go to OpenErrorDialog directly and
// get no such ending.
void LobbyManager::DisplayErrorDialog(ErrorGenericDialogData data) {
    std::string lower = data.Body;
    // The character is taken as unsigned because tolower is undefined for negative values, which
    // bytes outside ASCII can be.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    data.Body += lower.find("internet") != std::string::npos ? "Please refresh browser" : "Please try again";
    OpenErrorDialog(data);
}

// All three roads end here once the server has accepted the player. Listeners hear of it first,
// then the user data is requested, and the routine that finishes the sign-in starts last.
void LobbyManager::AuthCompleted() {
    EventDispatcher::TriggerEvent(AuthenticateCompleteEvent());
    UnhideBottomBar();
    if (app) {
        app->FetchUserData();
        app->MarketingLogin();
    }
    if (auto* analytics = Analytics()) analytics->DispatchLoginEvent(currentLoginType_);
    if (auto* crashes = Platform::Sdk::CrashReporting::Current()) {
        const auto* user = app && app->UserInfo() ? &*app->UserInfo() : nullptr;
        // An unknown user writes an empty id instead of skipping the call, so an earlier player's
        // id is not left on later crash reports.
        crashes->SetUserMetadata("userId", user && user->ID ? *user->ID : "");
    }
    isLobbyLoaded = false;
    // A second sign-in ends the finishing routine of the first, so two never run side by side.
    finalizeAuthRoutine_.Stop();
    finalizeAuthRoutine_ = StartRoutine(FinalizeAuthProcess());
}
