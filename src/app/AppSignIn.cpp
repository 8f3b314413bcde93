// The application object's sign-in chain: connection check, authentication with the cached user
// id, the per-user data, the terms and marketing-consent checks with their dialogs, the live
// socket and the profile; and the marketing log-in with its consent-gated e-mail hand-over.
//
// Neither the cached user id nor the session hash is ever written to the log.

#include "analytics/BrindelAnalyticsManager.h"
#include "app/App.h"
#include "app/FacebookHandler.h"
#include "app/LobbyLoginTypeLink.h"
#include "app/UserDataKeys.h"
#include "app/config/CasinoConfig.h"
#include "framework/core/OstrelManager.h"
#include "framework/cryptography/EncryptUtils.h"
#include "framework/logging/OstrelLogger.h"
#include "framework/text/CaseInsensitive.h"
#include "framework/text/InvariantFormat.h"
#include "framework/text/InvariantParse.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/storage/LocalSettings.h"
#include "server/api/GDPRAPI.h"
#include "server/socket/SocketIoManager.h"

namespace Morrowgate::KestroCasino {
namespace {

using Ostrel::Logging::OstrelLogger;
using KeyValueStoreAPI = Ostrel::GameHub::GameService::KeyValueStoreAPI;
using UserAPI = Ostrel::GameHub::GameService::UserAPI;

void ReportBackendCall(const char* label, bool success, const std::string& message) {
    if (auto* analytics = Analytics::BrindelAnalyticsManager::Instance())
        analytics->DispatchBackendAPIEvent(label, success, message);
}

// Returns a reference, so the fallback has to be a static: it outlives the call and holds default
// values when there is no manager.
const Ostrel::Core::Config& Configuration() {
    static const Ostrel::Core::Config none;
    auto* root = Ostrel::Core::OstrelManager::Instance();
    return root ? root->Config() : none;
}

// A view that does not own the bytes; the key must outlive its use.
Ostrel::Cryptography::EncryptUtils::ByteView KeyBytes(const std::vector<std::uint8_t>& key) { return {key.data(), key.size()}; }

} // namespace

// The callbacks are stored before the chain starts because later steps read them from the object.
// A sign-in begun while another is running therefore replaces them, and the earlier caller hears
// nothing more.
void App::AuthenticateAsGuest(Action onSuccess, FailAction onFail) {
    authenticateSuccessCallback = std::move(onSuccess);
    authenticateFailCallback = std::move(onFail);
    StartSignIn(SignInRoad::Guest);
}

void App::AuthenticateAsFBAccount(FacebookInfo info, Action onSuccess, FailAction onFail) {
    // Kept on the object because SendAuthRequest reads it only after the connection check and the
    // e-mail query, which may take several frames.
    fbInfo = std::move(info);
    authenticateSuccessCallback = std::move(onSuccess);
    authenticateFailCallback = std::move(onFail);
    StartSignIn(SignInRoad::Facebook);
}

void App::AuthenticateWithApple(AppleInfo info, Action onSuccess, FailAction onFail) {
    appleInfo = std::move(info);
    authenticateSuccessCallback = std::move(onSuccess);
    authenticateFailCallback = std::move(onFail);
    StartSignIn(SignInRoad::Apple);
}

void App::StartSignIn(SignInRoad road) {
    // A replaced sign-in's steps still in flight go no further (see signInNumber_).
    ++signInNumber_;
    // Stopping ends the routine, while the raised number deals with what a stop cannot reach:
    // server answers and dialog actions that captured the old number.
    signInRoutine_.Stop();
    signInRoad_ = road;
    // Consent is the answering account's: nothing carries over from an earlier sign-in.
    showGDPR = false;
    GDPRAccepted = false;
    GDPRCountry = false;
    signInRoutine_ = StartRoutine(RunSignIn(road));
}

// Abandons the sign-in silently: the raised number makes pending answers fall through, and neither
// callback is called.
void App::EndSignIn() {
    ++signInNumber_;
    signInRoutine_.Stop();
    authenticateSuccessCallback = nullptr;
    authenticateFailCallback = nullptr;
}

Platform::Routine App::RunSignIn(SignInRoad road) {
    // Kept for comparison after each wait. A difference means that another sign-in has started or
    // this one was ended, and the routine must then leave without touching state that is no longer
    // its own.
    const uint64_t number = signInNumber_;
    // Stays false when there is no connection helper, so that case is reported as having no
    // internet.
    bool connected = false;
    if (auto* helper = connectionHelper()) {
        co_await helper->CheckInternetConnection([&connected](bool isConnected, const std::string&) {
            connected = isConnected;
        });
    }
    // Checked before the result is used: the callbacks on the object may by now belong to a newer
    // sign-in, which must not receive this one's failure.
    if (number != signInNumber_) co_return;
    if (!connected) {
        FailSignIn(NO_INTERNET_TEXT);
        co_return;
    }
    // Reached only when connected was set, which takes a helper to have run the check.
    connectionHelper()->InternetConnected = true;
    if (road == SignInRoad::Facebook) {
        // The e-mail answer (or its failure) clears the flag; the consent question needs it.
        auto* facebook = FacebookHandler::Instance();
        facebook->QueryPlayerEmail();
        while (facebook->isQueryingInformation) co_await Platform::Wait::NextFrame();
        if (number != signInNumber_) co_return;
    }
    SendAuthRequest(road);
}

// Guest and Facebook sign-ins use the same kind of request; the guest's simply carries no account
// information. The callbacks capture a weak reference for the case that the application object is
// gone, and the number for the case that the sign-in was replaced.
void App::SendAuthRequest(SignInRoad road) {
    if (!gameService_) return;
    std::optional<UserAPI::AuthRequest> request;
    if (road == SignInRoad::Facebook)
        request.emplace(std::optional<FacebookInfo>(fbInfo));
    else if (road == SignInRoad::Apple)
        request.emplace(appleInfo);
    else
        request.emplace(std::optional<FacebookInfo>());
    // The cached id goes along on each of the roads, or an empty string when none is stored or it
    // does not decrypt.
    request->userID = GetDecryptedUserId();
    const uint64_t number = signInNumber_;
    Platform::Weak<App> self(this);
    gameService_->User->Auth(
        *request,
        [self, number](const auto&, const std::optional<UserAPI::AuthResponse>& answer) {
            App* app = self.Get();
            if (app && number == app->signInNumber_) app->OnAuthenticateSuccess(answer);
        },
        [self, number](const auto&, const std::string& message) {
            App* app = self.Get();
            if (app && number == app->signInNumber_) app->OnAuthenticateFail(message);
        });
}

void App::OnAuthenticateFail(const std::string& message) {
    ReportBackendCall("auth", false, message);
    FailSignIn(message);
}

void App::OnAuthenticateSuccess(const std::optional<UserAPI::AuthResponse>& answer) {
    ReportBackendCall("auth", true, "");
    // The call can succeed and still carry no answer; without one there is no session to go on
    // with.
    if (!answer) {
        FailSignIn(NO_SESSION_TEXT);
        return;
    }
    // An answer without an id keeps the stored one, so the account is not lost on this device.
    if (answer->UserId && !answer->UserId->empty()) SetEncryptedUserId(*answer->UserId);
    const bool hasHash = answer->Hmac && !answer->Hmac->empty();
    // Code 1 ends the chain here, while 0 and 2 go on to the terms check. Any other code goes on
    // only with a non-empty Hmac: code 7 with one continues, code 7 without one fails the sign-in.
    switch (answer->ErrorCode) {
    case 0:
        // Provisional: SetGDPRFlag replaces it if the user data holds a readable consent value.
        GDPRAccepted = true;
        TakeHashes(*answer);
        break;
    case 1:
        // The region-block dialog is the player's only answer.
        if (auto* dialogs = AppDialogsLink::Current(); !dialogs || !dialogs->OpenRegionBlockDialog())
            OstrelLogger::Error("App - the player's region is blocked, but no dialog can say so");
        // Neither the success nor the failure callback runs on this path.
        return;
    case 2: {
        TakeHashes(*answer);
        GDPRCountry = true;
        // Asked of a social-network user whose e-mail is known, else of an Apple player.
        auto* facebook = FacebookHandler::Instance();
        auto* lobby = LobbyLoginTypeLink::Current();
        // When neither condition holds, showGDPR keeps the false set by StartSignIn, and
        // RunAfterTerms goes on without the consent question.
        if (facebook && facebook->GetIsLoggedIn() && facebook->PlayerEmail && !facebook->PlayerEmail->empty())
            showGDPR = true;
        else if (lobby && lobby->CurrentLoginType() == LoginType::Apple)
            showGDPR = true;
        break;
    }
    default:
        if (!hasHash) {
            OstrelLogger::Warning("App - the authentication answer has code " + std::to_string(answer->ErrorCode) +
                                  " and no session");
            FailSignIn(NO_SESSION_TEXT);
            return;
        }
        TakeHashes(*answer);
        break;
    }
    // The terms stage takes over signInRoutine_, so StartSignIn and EndSignIn can stop it just as
    // they stop the first stage.
    signInRoutine_ = StartRoutine(CheckTosPp());
}

// A missing hash is stored as an empty string, so none from an earlier account remains. This has
// to happen before CheckTosPp, whose requests are made with the stored hash.
void App::TakeHashes(const UserAPI::AuthResponse& answer) {
    SetAuthHash(answer.Hmac.value_or(""));
    SetAuthHashExt(answer.Hmacext.value_or(""));
}

// Goes through three stages in order: the per-user data must load, the configuration must be
// there, and then the accepted terms version is requested. OnGetPrivacyVersion takes over from the
// answer.
Platform::Routine App::CheckTosPp() {
    const uint64_t number = signInNumber_;
    FetchUserData();
    if (!gameService_) co_return;
    while (!isUserDataLoaded && !userDataLoadFailure_) co_await Platform::Wait::NextFrame();
    if (number != signInNumber_) co_return;
    // The wait ends when the data is loaded or a failure is set. Not loaded therefore means that
    // the failure holds a message, and it can be dereferenced.
    if (!isUserDataLoaded) {
        FailSignIn(*userDataLoadFailure_);
        co_return;
    }
    // The terms decision needs the current version: a sign-in that outran the configuration
    // waits for it, for a while.
    const double deadline = Platform::Time::RealTimeSinceStart() + CONFIG_WAIT_SECONDS;
    // Ends on the first of three: the configuration is there, no fetch is under way that could
    // bring it, or the time is up.
    while (!casinoConfig_ && configFetchesInFlight_ > 0 && Platform::Time::RealTimeSinceStart() < deadline)
        co_await Platform::Wait::NextFrame();
    if (number != signInNumber_) co_return;
    if (!casinoConfig_) {
        // A fetch still in flight means the wait ran out, so the failure is raised from here. With
        // none in flight there is nothing to time out, and only the sign-in fails.
        if (configFetchesInFlight_ > 0) {
            OstrelLogger::Error("App - the server configuration did not arrive in time for the sign-in");
            OnFetchServerConfigFail(CONFIG_TIMEOUT_TEXT);
        }
        // Compared again because handling the configuration failure may itself have started or
        // ended a sign-in.
        if (number == signInNumber_) FailSignIn(NO_CONFIG_TEXT);
        co_return;
    }
    KeyValueStoreAPI::UserDataRequest request;
    request.Hash = authHash_;
    request.Key = UserDataKeys::PRIVACY_VERSION;
    Platform::Weak<App> self(this);
    gameService_->KeyValueStore->GetUserData(
        request,
        [self, number](const auto&, const std::optional<KeyValueStoreAPI::UserDataResponse>& answer) {
            App* app = self.Get();
            if (app && number == app->signInNumber_)
                app->OnGetPrivacyVersion(answer ? answer->Value : std::nullopt, false);
        },
        [self, number](const auto&, const std::string&) {
            App* app = self.Get();
            if (app && number == app->signInNumber_) app->OnGetPrivacyVersion(std::nullopt, true);
        });
}

// Overrides the consent from the authentication answer only when the entry exists and reads as a
// boolean; otherwise GDPRAccepted stays as it was.
void App::SetGDPRFlag() {
    const auto& data = KeyValueStoreAPI::UserDataDict;
    auto it = data.find(UserDataKeys::GDPR_EMAIL_CONSENT);
    if (it == data.end()) return;
    if (auto value = Ostrel::Text::InvariantParse::Boolean(it->second)) GDPRAccepted = *value;
}

// Decides whether the terms must be shown. With a current version of 5: local 6 or 5 goes on;
// local 3 with server value "5" goes on; local 3 with "4" opens the dialog as an update; local 0
// with no server value opens it as a first acceptance.
void App::OnGetPrivacyVersion(const std::optional<std::string>& serverValue, bool readFailed) {
    SetGDPRFlag();
    // Without the server's value it is unknown whether anything was accepted before, so the dialog
    // opens as a first acceptance, whatever the local version says.
    if (readFailed) {
        OpenTermsDialog(false);
        return;
    }
    auto* settings = Platform::LocalSettings::Current();
    // Without settings or a stored number this is 0, which lets the server's value decide for any
    // current version above 0.
    const int local = settings ? settings->GetInt(PRIVACY_VERSION_INT, 0) : 0;
    const auto* terms = casinoConfig_ && casinoConfig_->tosPp ? &*casinoConfig_->tosPp : nullptr;
    const auto known = terms ? terms->KnownVersion() : std::nullopt;
    // A stored version that is not a whole number counts as none.
    const auto accepted = Ostrel::Text::InvariantParse::Integer<int32_t>(serverValue.value_or(""));
    if (!known) {
        // Without a current version nothing counts as accepted and nothing is written back.
        OstrelLogger::Warning("App - the configuration holds no terms version; the terms are shown");
        OpenTermsDialog(accepted.has_value());
        return;
    }
    const int current = *known;
    // The server receives the current version, not the higher local one: local 7 with current 5
    // writes "5", together with the present time. The sign-in goes on without waiting for either
    // write.
    if (local > current) {
        SetUserData(UserDataKeys::PRIVACY_VERSION, std::to_string(current), false);
        SetUserData(UserDataKeys::PRIVACY_DATE, Ostrel::Text::InvariantFormat::RoundTrip(Owner().UtcNow()), false);
        RunAfterTerms();
        return;
    }
    // An equal local version is enough on its own; the server's value is not looked at.
    if (local == current) {
        RunAfterTerms();
        return;
    }
    // A newer version than the current one also counts as accepted. The local number is left as it
    // is.
    if (accepted && *accepted >= current) {
        RunAfterTerms();
        return;
    }
    // Any readable earlier version, however old, makes this an update.
    OpenTermsDialog(accepted.has_value());
}

void App::OpenTermsDialog(bool isUpdate) {
    AppDialogsLink::TermsTexts texts;
    // Without a terms group the texts keep their defaults and the dialog is still asked for.
    if (casinoConfig_ && casinoConfig_->tosPp) {
        const auto& group = *casinoConfig_->tosPp;
        texts = {group.Title, group.ConfirmTitle, group.ConfirmMessage, group.MainMessage};
    }
    const uint64_t number = signInNumber_;
    Platform::Weak<App> self(this);
    auto* dialogs = AppDialogsLink::Current();
    // A missing dialog service and a dialog that refuses to open are treated alike. Accepting the
    // terms is required, so the sign-in fails here, whereas CheckGDPR goes on when its dialog
    // cannot open.
    if (!dialogs || !dialogs->OpenTermsDialog(texts, isUpdate, [self, number] {
            App* app = self.Get();
            if (app && number == app->signInNumber_) app->RunAfterTerms();
        })) {
        OstrelLogger::Error("App - the terms dialog could not open; the sign-in stops");
        FailSignIn("The terms of service could not be shown.");
    }
}

// Common exit of the terms check, reached directly or from the dialog's action. showGDPR was
// settled by the authentication answer.
void App::RunAfterTerms() {
    if (showGDPR)
        CheckGDPR();
    else
        ContinueAuthSuccessProcess();
}

void App::CheckGDPR() {
    if (!gameService_) return;
    const uint64_t number = signInNumber_;
    Platform::Weak<App> self(this);
    // Shared by the three cases that need the question: no stored value, an unreadable one and a
    // failed read.
    auto ask = [self, number] {
        App* app = self.Get();
        // Needed here as well, because the failure callback below calls this without a check of
        // its own.
        if (!app || number != app->signInNumber_) return;
        auto* dialogs = AppDialogsLink::Current();
        if (!dialogs || !dialogs->OpenMarketingConsentDialog([self, number] {
                App* again = self.Get();
                if (again && number == again->signInNumber_) again->ContinueAuthSuccessProcess();
            })) {
            OstrelLogger::Error("App - the marketing-consent dialog could not open; the sign-in goes on without it");
            // GDPRAccepted keeps its present value on this path.
            app->ContinueAuthSuccessProcess();
        }
    };
    KeyValueStoreAPI::UserDataRequest request;
    request.Hash = authHash_;
    request.Key = UserDataKeys::GDPR_EMAIL_CONSENT;
    gameService_->KeyValueStore->GetUserData(
        request,
        [self, number, ask](const auto&, const std::optional<KeyValueStoreAPI::UserDataResponse>& answer) {
            App* app = self.Get();
            if (!app || number != app->signInNumber_) return;
            // A value that is not a boolean counts as no answer.
            auto value = answer && answer->Value ? Ostrel::Text::InvariantParse::Boolean(*answer->Value) : std::nullopt;
            if (!value) {
                ask();
                return;
            }
            // Any readable answer settles the question: a stored refusal skips the dialog just as
            // a stored consent does.
            app->GDPRAccepted = *value;
            app->ContinueAuthSuccessProcess();
        },
        [ask](const auto&, const std::string&) { ask(); });
}

// Last stage: the socket is connected with the new session hash, then the profile is fetched. The
// sign-in's success depends on the profile alone; the socket's outcome is not awaited here.
void App::ContinueAuthSuccessProcess() {
    if (auto* socket = SocketIo()) {
        // An open connection was made before this step, possibly with another account's hash, so
        // it is closed before connecting again.
        if (socket->IsConnected()) socket->Disconnect(true);
        // Without a helper to ask, the connection counts as a new session.
        const bool isNewSession = connectionHelper() ? connectionHelper()->DetermineNewSessionStatus() : true;
        socket->Connect(Configuration().GameHubServer, authHash_, isNewSession);
    }
    const uint64_t number = signInNumber_;
    Platform::Weak<App> self(this);
    FetchMe(
        [self, number] {
            App* app = self.Get();
            if (!app || number != app->signInNumber_) return;
            // An answer without a player leaves nobody signed in: the lobby cannot load for nobody.
            const auto& profile = app->UserInfo();
            if (!profile || !profile->ID || profile->ID->empty()) {
                OstrelLogger::Warning("App - the profile answer of the sign-in holds no player");
                app->FailSignIn(NO_PROFILE_TEXT);
                return;
            }
            // Marks the profile as belonging to this sign-in, which SendEmailToMarketing waits
            // for. It is set before the callback, so work started there already finds it.
            app->profileSignIn_ = number;
            if (app->authenticateSuccessCallback) app->authenticateSuccessCallback();
        },
        [self, number](const std::string& message) {
            App* app = self.Get();
            if (app && number == app->signInNumber_) app->FailSignIn(message);
        });
}

// Reports only: the number does not change and the callbacks stay stored until EndSignIn clears
// them or a new sign-in replaces them. Callers have to leave their own step afterwards.
void App::FailSignIn(const std::string& message) {
    if (authenticateFailCallback) authenticateFailCallback(message);
}

// An empty result means that no id is usable: there are no settings, nothing is stored, or the
// stored text does not decrypt.
std::string App::GetDecryptedUserId() const {
    auto* settings = Platform::LocalSettings::Current();
    if (!settings || !settings->HasKey(CACHED_USERID_ENCRYPT)) return "";
    try {
        return Ostrel::Cryptography::EncryptUtils::DecryptTextAES(settings->GetString(CACHED_USERID_ENCRYPT),
                                                                  KeyBytes(buildSettings_.cachedUserIdKey));
    } catch (const std::exception&) {
        // Signing in as on a first start keeps the game playable; the old account is not shown.
        OstrelLogger::Warning("App - the cached user id does not decrypt; signing in without it");
        return "";
    }
}

void App::SetEncryptedUserId(const std::string& userId) {
    auto* settings = Platform::LocalSettings::Current();
    if (!settings) return;
    // Has to use the same key as GetDecryptedUserId. If only one side changed, stored ids would no
    // longer decrypt and players would sign in without their cached id.
    settings->SetString(CACHED_USERID_ENCRYPT, Ostrel::Cryptography::EncryptUtils::EncryptTextAES(
                                                   userId, KeyBytes(buildSettings_.cachedUserIdKey)));
    // A failed save is logged and does not stop the sign-in.
    if (!settings->Save()) OstrelLogger::Error("App - the stored settings could not be saved after sign-in");
}

void App::MarketingLogin() {
    if (marketingProvider_) {
        // Without a profile the provider is given an empty id. The e-mail is not part of this
        // call; it follows only after the consent has been read.
        marketingProvider_->MarketingLogin(userInfo_ ? userInfo_->ID.value_or("") : "");
        TrySendEmailToMarketingProvider();
    }
}

// Asks the server for the stored consent on each call, then leaves the waiting and the hand-over
// to SendEmailToMarketing.
void App::TrySendEmailToMarketingProvider() {
    if (!gameService_) return;
    KeyValueStoreAPI::UserDataRequest request;
    request.Hash = authHash_;
    request.Key = UserDataKeys::GDPR_EMAIL_CONSENT;
    // The answer is the account's of the sign-in in flight now; only its e-mail is handed over.
    const uint64_t number = signInNumber_;
    Platform::Weak<App> self(this);
    gameService_->KeyValueStore->GetUserData(
        request,
        [self, number](const auto&, const std::optional<KeyValueStoreAPI::UserDataResponse>& answer) {
            App* app = self.Get();
            if (!app || number != app->signInNumber_) return;
            // Letter case does not matter, but the word does: "True" counts as consent, "1" does
            // not.
            const bool stored = answer && answer->Value &&
                                Ostrel::Text::CaseInsensitive::ToLower(*answer->Value) == "true";
            if (stored || app->GDPRAccepted) app->StartRoutine(app->SendEmailToMarketing(number));
        },
        // Consent fails closed: without the stored answer nothing is sent.
        [](const auto&, const std::string&) {
            OstrelLogger::Warning("App - the marketing consent could not be read; the e-mail is not handed over");
        });
}

// Waits until both the provider and this sign-in's profile are there, for a limited time. A
// replaced sign-in ends it silently, while a timeout is logged with whichever of the two was
// missing.
Platform::Routine App::SendEmailToMarketing(uint64_t signIn) {
    // During a sign-in the profile is still the previous account's until this one's arrives.
    const double deadline = Platform::Time::RealTimeSinceStart() + MARKETING_EMAIL_WAIT_SECONDS;
    // Evaluated anew on each frame, since both the provider and the profile mark can change during
    // the wait.
    auto ready = [this, signIn] { return marketingProvider_ && profileSignIn_ == signIn; };
    while (!ready() && signIn == signInNumber_ && Platform::Time::RealTimeSinceStart() < deadline)
        co_await Platform::Wait::NextFrame();
    if (signIn != signInNumber_) co_return;
    if (!ready()) {
        OstrelLogger::Warning(marketingProvider_ ? "App - the signed-in player's profile did not arrive; the e-mail is not handed over"
                                                 : "App - no marketing provider; the e-mail is not handed over");
        co_return;
    }
    // Read only after the wait: by now the profile is the one fetched for this sign-in. A player
    // without an e-mail ends the routine with nothing sent.
    const std::string email = userInfo_ ? userInfo_->Email.value_or("") : "";
    if (email.empty()) co_return;
    marketingProvider_->UpdateUserAttributes({{"email", email}});
}

// Without a provider the attributes are dropped, not kept for later.
void App::UpdateMarketingUserAttributes(const std::map<std::string, std::string>& attributes) {
    if (marketingProvider_) marketingProvider_->UpdateUserAttributes(attributes);
}

} // namespace Morrowgate::KestroCasino
