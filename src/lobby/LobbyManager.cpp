/*
 * Carries the single lobby controller from its creation to the point where the player can sign in.
 * Creation claims the shared instance, obtains the app and registers the listeners; the scene
 * start then opens the title dialog and requests the server configuration. A successful answer
 * starts Facebook if it is not ready, and its completion event leads to an automatic login or to
 * the login buttons. A failed answer ends in an error dialog whose closing quits the application.
 * Server callbacks hold the controller weakly, and teardown stops routines and removes the
 * listeners.
 */
#include "lobby/LobbyManager.h"

#include <array>
#include <string_view>

#include "analytics/BrindelAnalyticsManager.h"
#include "app/App.h"
#include "app/FacebookHandler.h"
#include "app/config/CasinoConfig.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"
#include "lobby/DeepLinkRouterLink.h"
#include "platform/engine/AssetMemory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/storage/LocalSettings.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/SystemDialogData.h"
#include "ui/dialogs/TitleDialog.h"
#include "ui/dialogs/TitleDialogData.h"

using Morrowgate::KestroCasino::App;
using Morrowgate::KestroCasino::BrindelEventType;
using Morrowgate::KestroCasino::DialogName;
using Morrowgate::KestroCasino::FacebookHandler;
using Morrowgate::KestroCasino::PopupManager;
using Morrowgate::KestroCasino::PopupOptions;
using Morrowgate::KestroCasino::Analytics::BrindelAnalyticsManager;
using Ostrel::Events::Callback;
using Ostrel::Events::EventDispatcher;
using Ostrel::Logging::OstrelLogger;

// Registered in this order at creation and removed again at teardown.
const std::vector<LobbyManager::ListenerRow>& LobbyManager::ListenerTable() {
    using B = BrindelEventType;
    using C = CasinoEventType;
    // The table is built once, on the first call, and both registration and removal walk it, so a
    // row added here is covered by both. FB_INIT_COMPLETE_ATTEMPT is left out because its listener
    // is added only when needed and removed at its first event.
    static const std::vector<ListenerRow> table{
        {ToString(B::GUEST_AUTH_ATTEMPT), &LobbyManager::OnGuestAuthAttempt},
        {ToString(B::FB_CONNECT_ATTEMPT), &LobbyManager::OnFBConnectAttempt},
        {ToString(B::APPLE_AUTH_ATTEMPT), &LobbyManager::OnAppleConnectAttempt},
        {ToString(B::RELOAD_LOBBY_AS_GUEST), &LobbyManager::OnReloadLobbyAsGuest},
        {ToString(B::RELOAD_LOBBY_AS_FB_USER), &LobbyManager::OnReloadLobbyAsFacebookUser},
        {ToString(B::RELOAD_LOBBY_AS_APPLE_USER), &LobbyManager::OnReloadLobbyAsAppleUser},
        {ToString(B::RELOAD_LOBBY_AS_NEW_USER), &LobbyManager::OnReloadLobbyAsNewUser},
        {ToString(B::RELOAD_LOBBY_AFTER_DISCONNECT), &LobbyManager::OnReloadLobbyAfterDisconnect},
        {ToString(B::USER_PROFILE_UPDATED), &LobbyManager::OnUserProfileUpdated},
        {ToString(B::FB_LOGIN_SUCCESS), &LobbyManager::OnFBLoginSuccess},
        {ToString(B::FB_LOGIN_FAIL), &LobbyManager::OnFBLoginFail},
        {ToString(C::NAVIGATION_HOME), &LobbyManager::OnHomeButtonClicked},
        {ToString(C::NAVIGATION_BACK), &LobbyManager::OnBackButtonClicked},
        {ToString(B::RETURN_TO_LOBBY), &LobbyManager::OnReturnToLobby},
        {ToString(B::GAME_LOAD), &LobbyManager::OnGameLoad},
        {ToString(B::TRIGGER_OPEN_STORE), &LobbyManager::OnTriggerOpenStore},
        {ToString(B::GAME_LOADED), &LobbyManager::OnGameLoaded},
        {ToString(B::DAILY_SPIN_COMPLETE), &LobbyManager::OnDailySpinComplete},
        {ToString(B::POPUP_OPEN), &LobbyManager::OnPopupOpen},
        {ToString(B::POPUP_CLOSE_COMPLETE), &LobbyManager::OnPopupCloseComplete},
        {ToString(B::RVA_SHOW), &LobbyManager::OnRVAShow},
        {ToString(B::RVA_SUCCESS), &LobbyManager::OnRVASuccess},
        {ToString(B::RVA_FAIL), &LobbyManager::OnRVAFail},
        {ToString(B::RVA_CLOSED), &LobbyManager::OnRVAClosed},
        {ToString(B::LEVEL_UP), &LobbyManager::OnLevelUpEvent},
        {ToString(B::CHALLENGE_PROCESSED), &LobbyManager::OnChallengeProcessed},
        {ToString(C::INITIAL_MACHINE_ICONS_LOADED), &LobbyManager::OnInitialIconsLoaded},
        {ToString(C::REMAINING_MACHINE_ICONS_LOADED), &LobbyManager::OnRemainingMachineIconsLoaded},
        {ToString(C::FTUE_ASSETS_LOADED), &LobbyManager::OnFTUEAssetsLoaded},
        {ToString(C::MAIN_LOBBY_MACHINE_ICONS_LOADED), &LobbyManager::OnMainLobbyMachineIconsToggled},
    };
    return table;
}

void LobbyManager::OnCreated() {
    // A second controller destroys itself and returns before it registers anything. Without the
    // return each event would be handled twice.
    if (auto* existing = Instance(); existing && existing != this) {
        Object().Destroy();
        return;
    }
    instance_ = this;
    // The controller must outlive a scene change, since its listeners and the shared instance
    // refer to this object.
    Object().DontDestroyOnLoad();
    if (!App::IsInitialized()) App::Initialize();
    app = App::Instance();
    AddAllListeners();
}

void LobbyManager::OnDestroyed() {
    // Routines are stopped before the instance test, so this happens for a duplicate as well. Past
    // the test only the owner goes on; a duplicate registered no listeners and must not clear the
    // instance the first controller holds.
    StopRoutines();
    if (Instance() != this) return;
    RemoveAllListeners();
    instance_.Reset();
}

void LobbyManager::AddAllListeners() {
    // Removal builds its Callback from the same object and method as here. The two must stay alike
    // for the dispatcher to find the listener again.
    for (const auto& [key, handler] : ListenerTable()) EventDispatcher::AddListener(key, Callback(this, handler));
    listening_ = true;
}

void LobbyManager::RemoveAllListeners() {
    // The flag makes a second call harmless: rows are removed only if they were added.
    if (listening_)
        for (const auto& [key, handler] : ListenerTable())
            EventDispatcher::RemoveListener(key, Callback(this, handler));
    listening_ = false;
    // This listener has its own flag because it comes and goes independently of the table; it is
    // often gone already when teardown runs.
    if (listeningForFBInit_)
        EventDispatcher::RemoveListener(ToString(BrindelEventType::FB_INIT_COMPLETE_ATTEMPT),
                                        Callback(this, &LobbyManager::OnFBInitComplete));
    listeningForFBInit_ = false;
}

// The engine's notices reach the controller through its component hooks; they end with it.
void LobbyManager::OnDeepLinkActivated(const std::string& url) {
    // A duplicate waiting to be destroyed may still receive this hook. The test leaves the link to
    // the owning controller, so it is not routed twice.
    if (Instance() == this) SendDeepLinkToRouter(url);
}

void LobbyManager::SendDeepLinkToRouter(const std::string& address) {
    if (auto* router = Morrowgate::KestroCasino::DeepLinkRouterLink::Current()) {
        router->SpecializedDeeplinkHandler(address);
        return;
    }
    // The address may carry a campaign's payload: not logged.
    OstrelLogger::Warning("LobbyManager - no deep-link router; an activated link is dropped");
}

void LobbyManager::OnLowMemory() {
    if (Instance() != this) return;
    // The event is sent before the unloading starts, so the report does not wait for the clean-up.
    if (auto* analytics = BrindelAnalyticsManager::Instance()) analytics->DispatchLowMemoryEvent();
    Platform::AssetMemory::UnloadUnusedAssets();
}

void LobbyManager::OnSceneStart() {
    if (Instance() != this) return;
    // The scene is set up before the request. The title dialog is then there for status texts, and
    // the Facebook listener is in place before OnFetchServerConfigSuccess can start the
    // initialization whose end it waits for.
    SetupScene();
    if (app)
        app->FetchServerConfig(WhileAlive(&LobbyManager::OnFetchServerConfigSuccess),
                               WhileAlive(&LobbyManager::OnFetchServerConfigFail));
}

// Wraps a member function so that it can be handed to a request that may outlast the controller.
// The weak reference is resolved at the moment of the call, and a late answer to a destroyed
// controller does nothing.
std::function<void()> LobbyManager::WhileAlive(void (LobbyManager::*step)()) {
    return [self = Platform::Weak<LobbyManager>(this), step] {
        if (auto* lobby = self.Get()) (lobby->*step)();
    };
}

// This is the same wrapper for steps that take the failure message.
std::function<void(const std::string&)> LobbyManager::WhileAlive(void (LobbyManager::*step)(const std::string&)) {
    return [self = Platform::Weak<LobbyManager>(this), step](const std::string& message) {
        if (auto* lobby = self.Get()) (lobby->*step)(message);
    };
}

void LobbyManager::SetupScene() {
    titleDialog = ShowInitialTitleDialog();
    SetupPopupCanvasScale();
    // RestartAfterGameDisconnect can add the same listener, so the flag is tested first; two
    // registrations would run OnFBInitComplete twice for one event.
    if (!FacebookHandler::Instance()->GetIsInitialized() && !listeningForFBInit_) {
        EventDispatcher::AddListener(ToString(BrindelEventType::FB_INIT_COMPLETE_ATTEMPT),
                                     Callback(this, &LobbyManager::OnFBInitComplete));
        listeningForFBInit_ = true;
    }
    SetTitleStatus("Loading");
}

// Opens the title dialog again after a lost game connection, without repeating the canvas scaling
// or the configuration request of the first start. When Facebook is ready already, nothing more is
// done here and the dialog's mode decides how the login goes on.
void LobbyManager::RestartAfterGameDisconnect() {
    titleDialog = ShowInitialTitleDialog();
    auto* social = FacebookHandler::Instance();
    if (!social->GetIsInitialized()) {
        if (!listeningForFBInit_) {
            EventDispatcher::AddListener(ToString(BrindelEventType::FB_INIT_COMPLETE_ATTEMPT),
                                         Callback(this, &LobbyManager::OnFBInitComplete));
            listeningForFBInit_ = true;
        }
        SetTitleStatus("Waiting for Facebook initialization");
    }
}

// The order of the tests is the order of precedence. A stored Apple id wins even before Facebook
// is ready; until Facebook is ready the choice stays hidden, and OnFBInitComplete settles it
// later. For example, with no Apple id, Facebook ready but not logged in, and Guest as the current
// login type, the result is AutoLoginAsGuest; any other login type there shows the choice.
TitleDialogLoginTypes LobbyManager::InitialTitleMode() const {
    auto* settings = Platform::LocalSettings::Current();
    // Missing local settings count as no stored Apple id, and the Facebook tests decide.
    if (settings && settings->HasKey(SIWA_ID_KEY)) return TitleDialogLoginTypes::AutoLoginAsAppleUser;
    auto* social = FacebookHandler::Instance();
    if (!social->GetIsInitialized()) return TitleDialogLoginTypes::HideLoginChoice;
    if (social->GetIsLoggedIn()) return TitleDialogLoginTypes::AutoLoginAsFBUser;
    if (currentLoginType_ != LoginType::Guest) return TitleDialogLoginTypes::ShowLoginChoice;
    return TitleDialogLoginTypes::AutoLoginAsGuest;
}

TitleDialog* LobbyManager::ShowInitialTitleDialog() {
    auto* dialog = OpenTitleDialog(InitialTitleMode(), false);
    return dialog;
}

// Returns null when there is no popup manager or when no new dialog was created. Callers store the
// result as it is, so after a null the status and button calls below quietly do nothing.
TitleDialog* LobbyManager::OpenTitleDialog(TitleDialogLoginTypes mode, bool isReload) {
    auto* popups = PopupManager::Instance();
    if (!popups) {
        OstrelLogger::Error("LobbyManager - no popup manager to open the title dialog");
        return nullptr;
    }
    auto* object = popups->CreatePopup(DialogName::TITLE, {.data = std::make_shared<TitleDialogData>(mode, isReload)});
    // The popup manager returns the created object, and the dialog is its component; both steps
    // can yield null and end in the same warning.
    auto* dialog = object ? object->GetComponent<TitleDialog>() : nullptr;
    if (!dialog) OstrelLogger::Warning("LobbyManager - a title dialog is open already; none is held");
    return dialog;
}

void LobbyManager::SetTitleStatus(const std::string& text) {
    // The weak reference is resolved on each call, so callers may set a status at any time, even
    // after the dialog has closed.
    if (auto* dialog = titleDialog.Get()) dialog->SetStatusText(text, false);
}

void LobbyManager::ShowTitleButtons() {
    if (auto* dialog = titleDialog.Get()) dialog->ShowActionButtons();
}

bool LobbyManager::IsForcedUpdateOpen() const {
    auto* popups = PopupManager::Instance();
    // Without a popup manager the answer is false, and the login goes on as if no update were
    // demanded.
    return popups && popups->GetActiveDialog(DialogName::FORCED_UPDATE);
}

void LobbyManager::OnFetchServerConfigSuccess() {
    auto* social = FacebookHandler::Instance();
    if (!social->GetIsInitialized()) {
        // The status is set before the initialization starts. Set afterwards, it could overwrite a
        // later status if the completion were delivered during the call.
        SetTitleStatus("Waiting for Facebook initialization");
        social->InitializeFacebook();
    }
    const auto* config = app ? app->CasinoConfig() : nullptr;
    // The download is started even without a configuration or its cache; the version passed is
    // then an empty string.
    StartTutorialBundleDownload(config && config->cache ? config->cache->FTUEAssetBundleVersion : std::string());
    RequestLobbyTheme();
}

void LobbyManager::OnFetchServerConfigFail(const std::string& message) {
    OstrelLogger::Error(TypeName() + ".OnFetchServerConfigFail: " + message + ". Resend the request.");
    // Every way out of this method leads to quitting: at once when no error dialog can be shown,
    // otherwise when the player closes it and OnPopupCloseComplete sees that.
    hadFatalError_ = true;
    ErrorGenericDialogData data(CONFIG_FAIL_BODY + message);
    auto* popups = PopupManager::Instance();
    if (!popups) {
        OstrelLogger::Error("LobbyManager - no popup manager for the configuration error; quitting");
        Owner().Quit();
        return;
    }
    // The options are kept in a variable because a second attempt may need them after the dialog
    // already open has been closed.
    auto options = PopupOptions{.data = std::make_shared<ErrorGenericDialogData>(data)};
    auto* object = popups->CreatePopup(DialogName::ERROR_GENERIC, options);
    if (!object) {
        // Another error dialog is up: this one must still be the one whose closing quits.
        popups->CloseActiveDialogsByName(DialogName::ERROR_GENERIC, true);
        object = popups->CreatePopup(DialogName::ERROR_GENERIC, options);
    }
    // Only this dialog is remembered as fatal. If it is missing, no closing could ever be matched
    // to it and the player would be left on the title screen, so the application quits directly.
    fatalErrorDialog = object ? object->GetComponent<KBDialog>() : nullptr;
    if (!fatalErrorDialog) {
        OstrelLogger::Error("LobbyManager - the configuration error dialog could not be opened; quitting");
        Owner().Quit();
    }
}

void LobbyManager::OnPopupCloseComplete(const Ostrel::Events::IEvent& event) {
    const auto* closed = dynamic_cast<const PopupManager::PopupCloseCompleteEvent*>(&event);
    auto* fatal = fatalErrorDialog.Get();
    // The closed dialog is compared by pointer, not by name, so closing another error dialog of
    // the same kind does not quit. With no fatal dialog remembered, every closing is ignored.
    if (!closed || !fatal || closed->dialog != fatal) return;
    // The reference is dropped before quitting, so a repeated closing event cannot ask to quit a
    // second time.
    fatalErrorDialog.Reset();
    Owner().Quit();
}

void LobbyManager::OnFBInitComplete(const Ostrel::Events::IEvent& event) {
    // The listener serves one event. It is removed and its flag cleared before anything else, so a
    // later restart can register it again.
    EventDispatcher::RemoveListener(ToString(BrindelEventType::FB_INIT_COMPLETE_ATTEMPT),
                                    Callback(this, &LobbyManager::OnFBInitComplete));
    listeningForFBInit_ = false;
    // An event of an unexpected type gives null here and counts as a failed initialization, which
    // leads to the login buttons.
    const auto* init = dynamic_cast<const FacebookHandler::FBInitCompleteEvent*>(&event);
    // An earlier run may still be waiting for the configuration. It is stopped first, or both
    // would go on to resolve the login.
    resolveInitRoutine_.Stop();
    resolveInitRoutine_ = StartRoutine(ResolveInitialization(init && init->success));
}

// Facebook may finish before the server configuration arrives, so this waits frame by frame until
// one is present. The wait has no time limit; it ends with the configuration or when StopRoutines
// stops the routine.
Platform::Routine LobbyManager::ResolveInitialization(bool success) {
    while (!app || !app->CasinoConfig()) co_await Platform::Wait::NextFrame();
    // With a forced update open, neither login nor buttons are offered and the end of the app's
    // loading is not reported.
    if (IsForcedUpdateOpen()) co_return;
    // A successful initialization does not mean that somebody is logged in, so both are required.
    // In all other cases the player gets the buttons to choose.
    if (success && FacebookHandler::Instance()->GetIsLoggedIn()) {
        if (auto* dialog = titleDialog.Get()) dialog->AutoLoginAsFbUser();
    } else {
        ShowTitleButtons();
    }
    // The end of loading is reported after either outcome, the automatic login as well as the
    // shown buttons.
    if (auto* analytics = BrindelAnalyticsManager::Instance()) analytics->DispatchAppLoadEndEvent();
}

// Called first at teardown, because a routine such as ResolveInitialization reads members each
// time it resumes and must not do so once the controller is gone.
void LobbyManager::StopRoutines() {
    appleAuthRoutine_.Stop();
    resolveInitRoutine_.Stop();
    finalizeAuthRoutine_.Stop();
    tutorialCheckRoutine_.Stop();
    dailySpinRoutine_.Stop();
}
