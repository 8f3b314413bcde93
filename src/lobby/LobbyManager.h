#pragma once
// The lobby scene's controller: it makes the application object, asks it for the server
// configuration, opens the title dialog in its start mode, turns the title dialog's sign-in
// attempts into sign-ins of the application object and starts the lobby load after one has
// succeeded; it also answers the reloads that send the player back to the title dialog. One
// controller lives for the whole process; a second one removes its own scene object.
//
// Main thread only: hooks, event handlers, server callbacks and the stepwise routines. The
// routines are kept by handle and stopped when a reload starts or the controller goes.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "framework/events/IEvent.h"
#include "lobby/LobbyManifests.h"
#include "platform/engine/Component.h"
#include "platform/audio/AudioClip.h"
#include "platform/engine/Routine.h"
#include "platform/storage/ConfinedPath.h"
#include "platform/engine/Weak.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture2D.h"
#include "server/api/LevelInfoAPI.h"
#include "server/records/CoreGameInfo.h"
#include "server/api/EventGameListAPI.h"
#include "server/api/ThemesAPI.h"
#include "server/api/UserRecords.h"
#include "server/connection/SupervisorLinks.h"
#include "ui/dialogs/TitleDialogLoginTypes.h"
#include "ui/settings/LobbyLoginType.h"

class DownloadAssetBundles;
class KBDialog;
class TitleDialog;
class ErrorGenericDialogData;
class LevelUpMomentData;
// The lobby bars.
class TopBarManager;
class BottomBarManager;

namespace Platform {
class GameObject;
}
namespace Platform::UI {
class CanvasScaler;
class Image;
class Text;
} // namespace Platform::UI
namespace Morrowgate::KestroCasino {
class App;
class WebGameHost;
} // namespace Morrowgate::KestroCasino

class LobbyManager : public Platform::Component,
                     public Morrowgate::KestroCasino::LobbyLink,
                     public Morrowgate::KestroCasino::LobbyLoginTypeLink {
public:
    // How the player signed in; one vocabulary with the settings dialog's.
    using LoginType = Morrowgate::KestroCasino::LoginType;
    using FacebookInfo = Ostrel::GameHub::GameService::UserAPI::AuthRequest::FacebookInfo;
    using AppleInfo = Ostrel::GameHub::GameService::UserAPI::AuthRequest::AppleInfo;
    using ThemesResponse = Ostrel::GameHub::GameService::ThemesAPI::ThemesResponse;
    using LocalTime = std::chrono::system_clock::time_point;
    using EventGamesLists = Ostrel::GameHub::GameService::EventGameListAPI::EventGamesLists;

    struct HolidayLights {
        Platform::GameObject* lightsObject = nullptr;
        std::vector<Platform::UI::Image*> lightsList;
    };

    static constexpr const char* CONFIG_FAIL_BODY =
        "An error occurred while reading configuration files. \n Please close the app and try again.\n";
    static constexpr const char* GUEST_AUTH_FAIL_BODY =
        "An error occurred while authenticating a guest login.\n Please check your connection and try again.";
    static constexpr const char* FB_LOGIN_FAIL_BODY =
        "An error occurred during Facebook Login.\nPlease check your connection and try again.";
    static constexpr const char* FB_AUTH_FAIL_BODY = "An error occurred while authenticating Facebook user.\n[";
    static constexpr const char* APPLE_AUTH_FAIL_BODY = "An error occurred while authenticating with Apple.\n[";
    // The stored-settings key of a kept Apple sign-in.
    static constexpr const char* SIWA_ID_KEY = "SIWA_ID";

    // The one controller, or null before the lobby scene exists.
    static LobbyManager* Instance() { return instance_.Get(); }
    // The device model is one of the notched phones.
    static bool IsIphoneXAndUp();

    // Scene references, set with the scene.
    TopBarManager* topBarManager = nullptr;
    BottomBarManager* bottomBarManager = nullptr;
    // Null: the registered web game host.
    Morrowgate::KestroCasino::WebGameHost* webviewHelper = nullptr;
    Platform::UI::CanvasScaler* popupCanvas = nullptr;
    HolidayLights holidayLights;

    Morrowgate::KestroCasino::App* app = nullptr;
    // The title dialog held from scene start or the latest reload until the lobby has loaded.
    Platform::Weak<TitleDialog> titleDialog;
    // The dialog of a configuration failure; its closing quits.
    Platform::Weak<KBDialog> fatalErrorDialog;

    LoginType CurrentLoginType() const override { return currentLoginType_; }
    void SetCurrentLoginType(LoginType type) { currentLoginType_ = type; }

    // The lobby load's state, kept for the load gate.
    bool isLobbyLoaded = false;
    // When the current lobby load started, in the engine's monotonic real seconds; none while no
    // load-time report is pending.
    std::optional<double> lobbyLoadStartTimestamp;
    float appLoadTimeInSec = 0;
    // The last reported lobby load time in seconds; none before the first.
    std::optional<double> lastLobbyLoadSeconds;
    // The bound of each wait of the load gate, in real seconds.
    double lobbyLoadWaitSeconds = 60;
    // Asked for at each lobby load while the player has not granted it.
    static constexpr const char* kNotificationPermission = "android.permission.POST_NOTIFICATIONS";
    bool areInitialIconsLoaded = false;
    bool areMainLobbyIconsLoaded = false;
    bool areRemainingIconsLoaded = false;
    bool areFTUEAssetsLoaded = false;

    // Lobby sounds and themes.
    Platform::RoutineHandle lobbyMusicRoutine;
    Platform::RoutineHandle jackpotRoutine;
    bool wasSoundMutedPriorToRVA = false;
    std::optional<ThemesResponse> themesResponse;
    // The lobby art downloader on the scene, and whether its bundles count as loaded.
    DownloadAssetBundles* assetBundleDownloader = nullptr;
    bool assetBundlesLoaded = false;

    // The lobby music volume in percent: the themes reply's "volume", else 12.
    int GetThemeVolume() const { return ThemeVolumeOf(themesResponse); }
    // The "volume" (0 to 100) of a themes reply's data; 12 without a reply or a usable volume.
    static int ThemeVolumeOf(const std::optional<ThemesResponse>& reply);
    void SetHolidayLights(bool enabled);
    // Lights the next holiday-light picture every half second, for ever.
    Platform::Routine PlayHolidayLights();
    // The theme's audio (LobbyThemeAudio.cpp): fetched from themesURL + audioLocation into the
    // bundle cache, or read from the copy there unless isThemeVersionIncremented. The location is
    // a server value: one that could name a file outside that folder is refused. Nothing in the
    // lobby starts it; the clip it decodes is kept in themeAudio and used by nothing.
    static constexpr const char* kThemeAudioFolder = "bundles/themeaudio";
    bool isThemeVersionIncremented = false;
    std::optional<Platform::Audio::AudioClip> themeAudio;
    Platform::Routine DownloadThemeAudio(std::string themesURL, std::string audioKey, std::string audioLocation);
    // The file kept for that location inside the app data folder, or the reason it is refused.
    static Platform::ConfinedPath::Resolved ThemeAudioPath(const std::string& audioLocation);
    // Lobby music and jackpot (LobbySounds.cpp). StartLobbyMusicRoutine ends a running music
    // routine and starts a new one; the return to the lobby calls
    // StartLobbySoundsAfterReturnFromMachine, which starts one only when none was started since
    // the last StopLobbySounds.
    // Doubles, so the wait is drawn from the real interval: whole-number bounds would pick the
    // random source's whole-second overload, 13 to 21.
    static constexpr double kJackpotMinSeconds = 13;
    static constexpr double kJackpotMaxSeconds = 22;
    void StartLobbyMusicRoutine();
    Platform::Routine StartLobbyMusic();
    Platform::Routine TriggerWinSFX();
    void StartLobbySoundsAfterReturnFromMachine();
    void RestoreSoundAfterRVA();
    bool IsGamePageOpen() const;
    // The themes request's answers (LobbyThemes.cpp).
    void OnThemesSuccess(const std::optional<ThemesResponse>& reply);
    void OnThemesFail(const std::string& message);
    // The consecutive-day check (LobbyDayCheck.cpp): started by the lobby load; a new start ends
    // the one running. Once per local day, soon after the reset time, it asks the server to
    // count the day and then runs attemptToShowDailySpinDialog (the daily bonus sets it).
    static constexpr double kDayCheckPollSeconds = 10;
    static constexpr double kDayCheckAfterUpdateSeconds = 15;
    std::function<void()> attemptToShowDailySpinDialog;
    void StartConsecutiveDayCheck();
    Platform::Routine CheckUpdateConsecutiveDays();
    void OnUpdateConsDaysSuccess();
    void OnUpdateConsDaysFailure(const std::string& message);
    bool IsConsecutiveDayCheckRunning() const { return consDayRoutine_.IsRunning(); }
    // "H:MM" or "H:MM:SS" (fraction of a second allowed) within one day.
    static std::optional<std::chrono::system_clock::duration> ParseResetTime(std::string_view text);
    // The local day whose reset time last passed at that local time of day.
    static std::chrono::sys_days ResetDayOf(std::chrono::sys_days date, std::chrono::system_clock::duration timeOfDay,
                                            std::chrono::system_clock::duration reset);
    // The event leaderboard's game list; none is held yet.
    std::optional<EventGamesLists> GetEventLeaderboardGameList() const;

    // Avatar address to image; empty until a lobby load builds it.
    std::map<std::string, Platform::UI::SpritePtr> avatarSprites;

    // The lobby tutorial (LobbyTutorial.cpp). Waiting: this player's key-value data is still
    // loading, so whether the tutorial was seen is not known yet.
    enum class TutorialStatus { Waiting, Needed, Done };
    TutorialStatus GetTutorialStatus() const;
    // The tutorial manager holds a page, a material and a skeleton.
    bool IsTutorialArtPresent() const;
    // How long the tutorial check waits for this player's data, in real seconds.
    double tutorialDataWaitSeconds = 30;
    // Waits (bounded) for this player's data, then opens the tutorial when the player has not
    // seen it and its art is in, with afterTutorial as its close callback; otherwise runs
    // afterTutorial at once. The wait's end without the data counts as seen (logged). While a
    // tutorial is open or queued no second one is made: afterTutorial then waits for its end.
    Platform::Routine CheckTutorialStatus(std::function<void()> afterTutorial);
    // Opens LOBBY_FTUE with the manager's art; false when it could not be opened or one is
    // already open or queued.
    bool OpenLobbyTutorial(std::function<void()> onClose);
    // A tutorial is open, or made and waiting in the popup queue.
    bool IsTutorialShowing() const;

    // Screen and device tests (LobbyDevice.cpp); the static forms take the screen and model.
    static constexpr float WEIRD_SCALE_RATIO = 1.8777778f;
    static constexpr float TABLET_RATIO = 1.4333334f;
    static bool IsWeirdScaleOf(float width, float height);
    static bool IsIPadOf(const std::string& model, float width, float height);
    static bool IsIphoneXAndUpModel(const std::string& model);
    static bool IsIphone8AndUpModel(const std::string& model);
    static float PopupCanvasMatchOf(const std::string& model, float width, float height);
    bool IsWeirdScale() const;
    bool IsIPad() const;
    bool IsIphone8AndUp() const;
    float GetScreenSafeAreaXPosition() const { return 0; }

    // The level-up hand-off (LobbyLevelUp.cpp).
    using LevelInfoResponse = Ostrel::GameHub::GameService::LevelInfoAPI::LevelInfoResponse;
    using Games = Ostrel::GameHub::CoreGameInfo::Games;
    void OnGetLevelInfoSuccess(int32_t requestedRank, const std::optional<LevelInfoResponse>& reply);
    void OnGetLevelInfoFail(const std::string& message);
    void OnLevelUpMomentClosed();
    // The games whose machine icons are in, in their order.
    static std::vector<Games> RemoveGamesWithNoIconsDownloaded(const std::vector<Games>& games);
    // Moments waiting for the open one to close.
    std::size_t PendingLevelUpMoments() const { return pendingLevelUpMoments_.size(); }
    // A moment made by the controller is open or waiting in the popup queue.
    bool IsLevelUpMomentHeld() const { return levelUpMoment_.Get() != nullptr; }

    // The avatar table, the profile picture and the icon files (LobbyAvatars.cpp).
    Morrowgate::KestroCasino::AvatarAPI::AvatarJsonResponse serverAvatarImageJson;
    Morrowgate::KestroCasino::MachineIconAPI::MachineIconJsonResponse serverImageJson;
    struct RevisedStoreData {
        float lastAspect = 0;
        float defaultSpacing = 0;
        std::map<std::string, std::array<float, 3>> defaultScaling;
        std::map<std::string, std::array<float, 2>> defaultPos;
    };
    RevisedStoreData revisedStoreData;
    // How long the avatar override waits for the social picture, in real seconds.
    double avatarOverrideWaitSeconds = 30;
    void BuildAvatarTable();
    void SetUserAvatar();
    Platform::Routine WaitToOverrideAvatar();
    Platform::UI::SpritePtr LoadIconSprite(const std::string& iconName, bool isLogo, bool isSquare, bool isAvatar);
    Platform::UI::Texture2DPtr LoadIconTexture(const std::string& iconName, bool isLogo, bool isSquare);
    Platform::Routine DownloadImageFromIconServer(std::string imageFileName);
    // False (logged) when the name would leave the app data folder or the write failed.
    bool WriteToDisk(const std::string& bytes, std::string fileName);
    void AdvertIdChanged(const Ostrel::GameHub::WebRequestResultPtr& result,
                         const std::optional<Ostrel::GameHub::GameService::StatusResponse>& reply);
    void AdvertIdChangeFailure(const Ostrel::GameHub::WebRequestResultPtr& result, const std::string& message);

    // Operations kept for their callers that do nothing or find nothing here.
    Platform::UI::SpritePtr LookupMachineSquareIcon(const std::string&) const { return nullptr; }
    Platform::UI::SpritePtr LookupMachineSquareName(const std::string&) const { return nullptr; }
    std::optional<std::string> LookupGameTitle(const std::string&) const { return std::nullopt; }
    std::optional<std::string> LookupGameName(const std::string&) const { return std::nullopt; }
    void ForceLoadLobbyButtons() {}
    std::optional<std::vector<std::string>> RequestActiveButtons() const { return std::nullopt; }
    void ResetLeftBarTabs() {}
    void SetLeftbarActive(bool) {}
    void SetBlackboxActive(bool) {}
    TopBarManager* GetTopBarManager() const { return topBarManager; }
    BottomBarManager* GetBottomBarManager() const { return bottomBarManager; }
    Morrowgate::KestroCasino::WebGameHost* GetLobbyButtonsView() const;
    void SetLoadingScreenClosed() { loadingScreenClosed_ = true; }

    // Opens TITLE in the start mode of the stored sign-in and the social SDK's state.
    TitleDialog* ShowInitialTitleDialog();
    TitleDialogLoginTypes InitialTitleMode() const;
    void RestartAfterGameDisconnect();
    void SetupScene();

    // Sign-in callbacks.
    void OnGuestAuthSuccess();
    void OnGuestAuthFail(const std::string& message);
    void OnFBAuthSuccess();
    void OnFBAuthFail(const std::string& message);
    void OnAppleAuthSuccess();
    void OnAppleAuthFailure(const std::string& message);
    void OnFetchServerConfigSuccess();
    void OnFetchServerConfigFail(const std::string& message);
    void AuthCompleted();

    void ShowLoginFailDialog(const std::string& body);
    void ShowFBAuthFailDialog(const std::string& message);
    void ShowAppleAuthFailDialog(const std::string& message);
    // Appends "Please refresh browser" when the body speaks of the internet, else "Please try again".
    void DisplayErrorDialog(ErrorGenericDialogData data);

    void FBLoginAttempt();
    void FBAuthAttempt(FacebookInfo fbInfo);

    // The link of the connection supervisor and the dialogs.
    bool IsReturnToLobbyPossible() override;
    void ReturnToLobby(bool triggerIAMs) override;
    bool IsTitleDialogShowing() const { return titleDialog.Get() != nullptr; }
    // Launches the game of that exact name through the web game host; false when none was
    // launched (the list has not arrived and the name waits for it, or no game has the name).
    bool LoadGame(const std::string& gameName);
    void DestroyGame(bool handleNavWidget);
    // The lobby load gate (LobbyLoadGate.cpp).
    Platform::Routine LoadLobby();
    void OnLoadLobbyComplete();
    void AttemptToShowDailySpin();
    // Called when the daily-bonus flow is over: deep links and marketing payloads may run.
    void AllowDeeplinkProcessing();
    bool AreLobbyAssetsLoaded() const;
    bool IsSocketConnected() const;
    bool IsLoadingScreenOpen() const;
    // What the gate still waits for, in words for the log.
    std::vector<std::string> UnmetLoadConditions() const;
    // The configuration could not be read: the start ended in its fatal dialog (the program's
    // exit code says so).
    bool HadFatalError() const { return hadFatalError_; }

    void SetupPopupCanvasScale();
    // Dims both lobby bars, or lifts their scrims again.
    void ScrimLobbyBars(bool scrimOn);
    void StopLobbySounds();

    // A limited-time countdown run by the controller once per frame: writes the time left into
    // the text, and at the expiry hides the box and posts GAME_LIST_UPDATED. Either may be null.
    Platform::RoutineHandle StartTimer(LocalTime expireTime, Platform::UI::Text* timerText, Platform::GameObject* timerBox);
    // "3 Days Left", "1 Day Left", "05h:04m:09s".
    static std::string TimerText(std::chrono::system_clock::duration left);
    void ClearUnusedAssets();

    // The social token's expiry as whole minutes since 0001-01-01 00:00 (what the game hub
    // expects on the already-logged-in road).
    static int64_t MinutesSinceYearOne(std::chrono::sys_time<std::chrono::microseconds> expiry);

    bool IsAppleAuthRunning() const { return appleAuthRoutine_.IsRunning(); }
    bool IsResolvingInitialization() const { return resolveInitRoutine_.IsRunning(); }
    bool IsFinalizingAuth() const { return finalizeAuthRoutine_.IsRunning(); }

    // The listeners of the controller's life, in registration order.
    using Handler = void (LobbyManager::*)(const Ostrel::Events::IEvent&);
    struct ListenerRow {
        std::string_view key;
        Handler handler;
    };
    static const std::vector<ListenerRow>& ListenerTable();

protected:
    void OnCreated() override;
    void OnSceneStart() override;
    void OnDestroyed() override;
    void OnLowMemory() override;
    void OnDeepLinkActivated(const std::string& url) override;

private:
    void AddAllListeners();
    void RemoveAllListeners();

    // Handlers of the listener table, in its order.
    void OnGuestAuthAttempt(const Ostrel::Events::IEvent& event);
    void OnFBConnectAttempt(const Ostrel::Events::IEvent& event);
    void OnAppleConnectAttempt(const Ostrel::Events::IEvent& event);
    void OnReloadLobbyAsGuest(const Ostrel::Events::IEvent& event);
    void OnReloadLobbyAsFacebookUser(const Ostrel::Events::IEvent& event);
    void OnReloadLobbyAsAppleUser(const Ostrel::Events::IEvent& event);
    void ReloadAsSignedInUser(TitleDialogLoginTypes mode);
    void OnReloadLobbyAsNewUser(const Ostrel::Events::IEvent& event);
    void OnReloadLobbyAfterDisconnect(const Ostrel::Events::IEvent& event);
    void OnUserProfileUpdated(const Ostrel::Events::IEvent& event);
    void OnFBLoginSuccess(const Ostrel::Events::IEvent& event);
    void OnFBLoginFail(const Ostrel::Events::IEvent& event);
    void OnHomeButtonClicked(const Ostrel::Events::IEvent& event);
    void OnBackButtonClicked(const Ostrel::Events::IEvent& event);
    void OnReturnToLobby(const Ostrel::Events::IEvent& event);
    void OnGameLoad(const Ostrel::Events::IEvent& event);
    void OnTriggerOpenStore(const Ostrel::Events::IEvent& event);
    void OnGameLoaded(const Ostrel::Events::IEvent& event);
    void OnDailySpinComplete(const Ostrel::Events::IEvent& event);
    void OnPopupOpen(const Ostrel::Events::IEvent& event);
    void OnPopupCloseComplete(const Ostrel::Events::IEvent& event);
    void OnRVAShow(const Ostrel::Events::IEvent& event);
    void OnRVASuccess(const Ostrel::Events::IEvent& event);
    void OnRVAFail(const Ostrel::Events::IEvent& event);
    void OnRVAClosed(const Ostrel::Events::IEvent& event);
    void OnLevelUpEvent(const Ostrel::Events::IEvent& event);
    void OnChallengeProcessed(const Ostrel::Events::IEvent& event);
    void OnInitialIconsLoaded(const Ostrel::Events::IEvent& event);
    void OnRemainingMachineIconsLoaded(const Ostrel::Events::IEvent& event);
    void OnFTUEAssetsLoaded(const Ostrel::Events::IEvent& event);
    void OnMainLobbyMachineIconsToggled(const Ostrel::Events::IEvent& event);
    void OnFBInitComplete(const Ostrel::Events::IEvent& event);

    Platform::Routine ResolveInitialization(bool success);
    Platform::Routine AppleAuthAttempt(AppleInfo appleInfo);
    Platform::Routine FinalizeAuthProcess();
    Platform::Routine WaitForLoadCondition(std::function<bool()> condition, std::string stage);
    void LogUnmetLoadConditions(const std::string& stage);
    Morrowgate::KestroCasino::WebGameHost* GameHost() const;
    Platform::Routine TimerRoutine(LocalTime expireTime, Platform::Weak<Platform::UI::Text> timerText,
                                   Platform::Weak<Platform::GameObject> timerBox);

    // A callback for a server answer, dropped when the controller has gone by then.
    std::function<void()> WhileAlive(void (LobbyManager::*step)());
    std::function<void(const std::string&)> WhileAlive(void (LobbyManager::*step)(const std::string&));

    // Opens TITLE in that mode and holds it.
    TitleDialog* OpenTitleDialog(TitleDialogLoginTypes mode, bool isReload);
    void SetTitleStatus(const std::string& text);
    void ShowTitleButtons();
    void OpenErrorDialog(const ErrorGenericDialogData& data);
    bool IsForcedUpdateOpen() const;
    // The failure text without the secrets of the sign-in that failed.
    std::string WithoutSecrets(const std::string& message) const;

    // Ends every sign-in attempt in flight: the Apple attempt waiting for the configuration and
    // the application object's sign-in.
    void EndSignInAttempts();

    // Steps of the reloads.
    void StopRoutines();
    void CloseAllDialogs();
    void ResetLoyalty();
    void RetryAssetBundleDownload();
    void StartTutorialBundleDownload(const std::string& version);
    void RequestLobbyTheme();
    void UnhideBottomBar();
    void SendDeepLinkToRouter(const std::string& address);

    static inline Platform::Weak<LobbyManager> instance_;

    LoginType currentLoginType_ = LoginType::Guest;
    Platform::RoutineHandle appleAuthRoutine_;
    Platform::RoutineHandle resolveInitRoutine_;
    Platform::RoutineHandle finalizeAuthRoutine_;
    Platform::RoutineHandle lobbyLoadReportRoutine_;
    Platform::RoutineHandle tutorialCheckRoutine_;
    Platform::Weak<Platform::GameObject> tutorialDialog_;
    Platform::RoutineHandle dailySpinRoutine_;
    bool listening_ = false;
    bool hadFatalError_ = false;
    bool listeningForFBInit_ = false;
    bool loadingScreenClosed_ = false;
    std::vector<std::shared_ptr<LevelUpMomentData>> pendingLevelUpMoments_;
    Platform::Weak<Platform::GameObject> levelUpMoment_;
    Platform::RoutineHandle avatarOverrideRoutine_;
    // An advert show muted or found muted the sound; its close restores it.
    bool rvaMuteHeld_ = false;
    Platform::RoutineHandle consDayRoutine_;
    double NextJackpotDelay();
};
