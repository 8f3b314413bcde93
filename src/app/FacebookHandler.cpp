/*
 * Wraps the Facebook SDK behind one instance, made on first use, and turns the SDK's callbacks
 * into application events. Each callback holds a weak pointer to a flag the instance owns, so an
 * answer that comes after the instance is gone does nothing. Work that spans frames, the log-out
 * poll and the picture download, goes through Run, which keeps the handles that the destructor
 * stops. Log-in state is asked of the SDK whenever it is needed and not stored here.
 */
#include "app/FacebookHandler.h"

#include <chrono>
#include <utility>

#include "analytics/BrindelAnalyticsManager.h"
#include "app/App.h"
#include "framework/core/RoutineRunner.h"
#include "framework/core/WebRequestAwaiter.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"
#include "framework/web/PageAddress.h"
#include "platform/engine/Engine.h"
#include "platform/net/WebRequestOperation.h"
#include "platform/sdk/FacebookSdk.h"

namespace Morrowgate::KestroCasino {
namespace {

using Ostrel::Events::EventDispatcher;
using Ostrel::Logging::OstrelLogger;
using Platform::Sdk::FacebookSdk;

// Owns the single instance. After ResetInstance the pointer is empty, and the next Instance() call
// builds a new handler.
std::unique_ptr<FacebookHandler>& TheInstance() {
    static std::unique_ptr<FacebookHandler> instance;
    return instance;
}

void Report(const std::string& apiCall, bool success, const std::string& error) {
    if (auto* analytics = Analytics::BrindelAnalyticsManager::Instance()) analytics->DispatchFacebookAPIEvent(apiCall, success, error);
}

// Whole minutes since 1970-01-01 00:00 UTC, cut toward zero.
int64_t MinutesSinceEpoch(std::chrono::system_clock::time_point time) {
    auto seconds = std::chrono::duration_cast<std::chrono::seconds>(time.time_since_epoch()).count();
    // The division is done on whole seconds: 7,259 seconds gives 120 minutes and the odd 59
    // seconds are dropped.
    return static_cast<int64_t>(seconds) / 60;
}

} // namespace

FacebookHandler* FacebookHandler::Instance() {
    auto& instance = TheInstance();
    if (!instance) {
        instance.reset(new FacebookHandler());
        // Started once the instance is in place: a listener of the start's event may use it.
        if (!FacebookSdk::IsInitialized()) instance->InitializeFacebook();
    }
    return instance.get();
}

void FacebookHandler::ResetInstance() { TheInstance().reset(); }

FacebookHandler::FacebookHandler() { LOGOUT_LOOP_MAX = 500; }

FacebookHandler::~FacebookHandler() {
    *alive_ = false;
    // The routines use this object's members after their waits, so they must not outlive it.
    for (auto& routine : routines_) routine.Stop();
}

// Drops the handles of finished routines first, so the list does not grow with each log-out or
// picture. Without an engine the routine is not handed to the runner and only an error is logged.
void FacebookHandler::Run(Platform::Routine routine) {
    std::erase_if(routines_, [](const Platform::RoutineHandle& handle) { return !handle.IsRunning(); });
    if (!Platform::Engine::Current()) {
        OstrelLogger::Error("FacebookHandler - no engine to run a routine on");
        return;
    }
    routines_.push_back(Ostrel::Core::RoutineRunner::Start(std::move(routine)));
}

// Finished handles stay in the list until the next Run, so its size would count too many.
int FacebookHandler::RoutinesRunning() const {
    int running = 0;
    for (const auto& routine : routines_) running += routine.IsRunning() ? 1 : 0;
    return running;
}

bool FacebookHandler::GetIsLoggedIn() const { return FacebookSdk::IsLoggedIn(); }

bool FacebookHandler::GetIsInitialized() const { return FacebookSdk::IsInitialized(); }

void FacebookHandler::InitializeFacebook() {
    if (FacebookSdk::IsInitialized()) return;
    // The callback captures a bare this, which may be used only if the lock succeeds. The other
    // SDK calls in this class follow the same pattern.
    std::weak_ptr<bool> alive = alive_;
    FacebookSdk::Init([this, alive] {
        if (alive.lock()) OnInitComplete();
    });
}

void FacebookHandler::OnInitComplete() {
    bool initialized = FacebookSdk::IsInitialized();
    if (initialized) {
        FacebookSdk::ActivateApp();
        Report("InitializeFacebook", true, "");
    } else {
        Report("InitializeFacebook", false, "");
        OstrelLogger::Error("FacebookHandler.InitCallback - Facebook failed to initialize.");
    }
    // Posted for success and failure alike, so a listener waiting for start-up must read the flag
    // it carries.
    EventDispatcher::TriggerEvent(FBInitCompleteEvent(initialized));
}

void FacebookHandler::LoginToFacebook(std::optional<std::vector<std::string>> permissions) {
    if (GetIsLoggedIn()) {
        OstrelLogger::Warning("FacebookHandler.LoginToFacebook() - WARNING attempting login while already logged in.");
        return;
    }
    // Only an absent list falls back to the basic permissions; an empty list that is passed in is
    // used as it is.
    _permissions = permissions ? std::move(*permissions) : _facebookBasicPermissions;
    std::weak_ptr<bool> alive = alive_;
    FacebookSdk::LogInWithReadPermissions(_permissions, [this, alive](const Platform::Sdk::FacebookLoginResult& result) {
        if (alive.lock()) OnLoginToFacebookResult(result);
    });
}

void FacebookHandler::OnLoginToFacebookResult(const Platform::Sdk::FacebookLoginResult& result) {
    // The SDK's log-in state decides the outcome, not the result's error text. A cancelled log-in
    // and a failed one both end here, told apart by the Cancelled flag in the event.
    if (!GetIsLoggedIn()) {
        Report("LogInWithReadPermissions", false, result.Error);
        EventDispatcher::TriggerEvent(FBLoginFailEvent(result.Cancelled, result.Error));
        return;
    }
    Report("LogInWithReadPermissions", true, "");
    // Only starts the query. Listeners of the two events below cannot count on PlayerEmail being
    // filled in yet.
    QueryPlayerEmail();
    EventDispatcher::TriggerEvent(FBLoginChangedEvent(GetIsLoggedIn()));
    FacebookInfo info;
    info.AccessToken = result.AccessToken.TokenString;
    // This is the moment of expiry, counted in minutes since 1970, and not the number of minutes
    // left.
    info.ExpiresIn = MinutesSinceEpoch(result.AccessToken.ExpirationTime);
    info.SignedRequest = "";
    info.UserId = result.AccessToken.UserId;
    EventDispatcher::TriggerEvent(FBLoginSuccessEvent(std::move(info)));
}

void FacebookHandler::QueryPlayerEmail() {
    isQueryingInformation = true;
    std::weak_ptr<bool> alive = alive_;
    FacebookSdk::API(EMAIL_QUERY, [this, alive](const Platform::Sdk::FacebookGraphResult& result) {
        if (alive.lock()) SetPlayerEmail(result);
    });
}

void FacebookHandler::SetPlayerEmail(const Platform::Sdk::FacebookGraphResult& result) {
    if (result.Error.empty()) {
        Report(EMAIL_QUERY, true, "");
        // The latest answer speaks for the account logged in now: without an e-mail, none is known.
        PlayerEmail = EmailFrom(result.ResultDictionary);
    } else {
        Report(EMAIL_QUERY, false, result.Error);
    }
    // Lowered for an error as well as for an answer, so a failed query does not leave the handler
    // looking busy.
    isQueryingInformation = false;
}

std::optional<std::string> FacebookHandler::EmailFrom(const nlohmann::ordered_json& answer) {
    if (!answer.is_object()) return std::nullopt;
    auto email = answer.find("email");
    // The type is checked before get_ref, which throws on a value that is not a string. An "email"
    // of 5 and an "email" of "" both count as no e-mail.
    if (email == answer.end() || !email->is_string() || email->get_ref<const std::string&>().empty())
        return std::nullopt;
    return email->get<std::string>();
}

// Needs a logged-in user: otherwise it returns after the log line and runs neither action. The
// SDK's log-out reports nothing back here, so WaitForLogout watches the log-in state and picks the
// action to run.
void FacebookHandler::LogoutOfFacebook(Action onSuccess, Action onFail) {
    bool loggedIn = GetIsLoggedIn();
    OstrelLogger::Log("Facebook", std::string("FacebookHandler.LogoutOfFacebook(): FB.ISLoggedIn:") +
                                      (loggedIn ? "True" : "False"));
    if (!loggedIn) return;
    FacebookSdk::LogOut();
    logoutLoopCounter = 0;
    Run(WaitForLogout(std::move(onSuccess), std::move(onFail)));
}

Platform::Routine FacebookHandler::WaitForLogout(Action onSuccess, Action onFail) {
    // Each wait counts its own polls and answers its own log-out; the shared counter shows the
    // latest one.
    int32_t polls = 0;
    // With a limit of 500 polls and 0.01 seconds between them, the wait gives up after about 5
    // seconds, or later if frames are slow.
    while (GetIsLoggedIn() && polls < LOGOUT_LOOP_MAX) {
        logoutLoopCounter = ++polls;
        co_await Platform::Wait::Seconds(0.01);
    }
    // Asked again because the loop ends for two reasons. A log-out that takes effect during the
    // last wait still counts as a success.
    if (GetIsLoggedIn())
        OnLogoutFail(onFail);
    else
        OnLogoutSuccess(onSuccess);
}

// Listeners are told of the change before the caller's action runs. The failure path posts no
// event, since the user is still logged in.
void FacebookHandler::OnLogoutSuccess(const Action& onSuccess) {
    EventDispatcher::TriggerEvent(FBLoginChangedEvent(false));
    if (onSuccess) onSuccess();
}

void FacebookHandler::OnLogoutFail(const Action& onFail) {
    if (onFail) onFail();
}

void FacebookHandler::FetchProfilePicUrl() {
    std::weak_ptr<bool> alive = alive_;
    FacebookSdk::API(PICTURE_QUERY, [this, alive](const Platform::Sdk::FacebookGraphResult& result) {
        if (alive.lock()) OnFetchProfilePicUrlComplete(result);
    });
}

void FacebookHandler::OnFetchProfilePicUrlComplete(const Platform::Sdk::FacebookGraphResult& result) {
    Report(PICTURE_REPORT_LABEL, result.Error.empty(), result.Error);
    // Stays empty when the query failed or the answer lacks a text at data.url. It is passed on
    // even so, because LoadProfilePicAsync answers an empty address with the event that no picture
    // came.
    std::string address;
    auto data = result.ResultDictionary.find("data");
    if (data != result.ResultDictionary.end() && data->is_object()) {
        auto url = data->find("url");
        if (url != data->end() && url->is_string()) address = url->get<std::string>();
    }
    Run(LoadProfilePicAsync(std::move(address)));
}

void FacebookHandler::LoadProfilePicFromUrl(const std::string& address) { Run(LoadProfilePicAsync(address)); }

// Takes the address by value because the routine goes on after its caller has returned. Each way
// out that it reaches posts one UserProfilePicLoadedEvent, true only once a picture has been
// decoded and stored.
Platform::Routine FacebookHandler::LoadProfilePicAsync(std::string address) {
    auto* app = App::Instance();
    bool edgeBrowser = app && app->GetIsEdgeBrowser();
    Platform::Engine* engine = Platform::Engine::Current();
    if (address.empty() || edgeBrowser || !engine) {
        EventDispatcher::TriggerEvent(UserProfilePicLoadedEvent(false));
        co_return;
    }
    // The address can come from the SDK's answer or from any caller of LoadProfilePicFromUrl, so
    // it is checked here, where both paths meet, before a request is sent.
    if (!Ostrel::Web::PageAddress::IsOpenable(address)) {
        OstrelLogger::Warning("FacebookHandler - refused a profile picture address that is not an https address: \"" +
                              Ostrel::Web::PageAddress::ForLog(address) + "\"");
        EventDispatcher::TriggerEvent(UserProfilePicLoadedEvent(false));
        co_return;
    }
    auto request = Platform::Net::WebRequestOperation::Send(
        *engine, Platform::Net::HttpRequest(Platform::Net::HttpVerb::Get, address, {}, {}, PICTURE_TIMEOUT,
                                            PICTURE_MAX_BYTES));
    co_await Ostrel::Core::ExtensionMethods::GetAwaiter(request);
    const auto& response = request->Response();
    Platform::UI::Texture2DPtr picture;
    // A Success kind means only that a response arrived: a 404 has it too, so the status must also
    // lie in 200 to 299. In that case picture stays null and the warning below reads "HTTP 404"
    // with the body's size. A body that cannot be decoded takes the same path.
    if (response.kind == Platform::Net::HttpResultKind::Success && response.statusCode >= 200 &&
        response.statusCode < 300)
        picture = Platform::UI::Texture2D::LoadImage("fb_profile_picture", response.body);
    if (!picture) {
        // The pictures stay as they were; listeners still hear that none came.
        OstrelLogger::Warning("FacebookHandler - the profile picture download failed: " +
                              (response.kind == Platform::Net::HttpResultKind::Success
                                   ? "HTTP " + std::to_string(response.statusCode) + ", " +
                                         std::to_string(response.body.size()) + " bytes that are no picture"
                                   : std::string(Platform::Net::ResultKindName(response.kind))));
        EventDispatcher::TriggerEvent(UserProfilePicLoadedEvent(false));
        co_return;
    }
    // Both fields get the same picture, and before the event, so a listener can read either one.
    profilePicTexture = picture;
    fbProfilPicTexture = picture;
    EventDispatcher::TriggerEvent(UserProfilePicLoadedEvent(true));
    picDownloaded = true;
}

} // namespace Morrowgate::KestroCasino
