#pragma once
// The application object: one component on the persistent scene object "Application", made by
// App::Initialize and kept for the life of the process. It owns the game-hub client, the
// connection supervisor (with the live socket), the balance helper and the advert and marketing
// providers, and holds the session hash, the player profile, the server configuration, the
// server-time offset and the input blocker. It fetches the configuration, runs the new-session
// rule on focus changes with the session-expired reload, clears caches and blocks input.
//
// Main thread only: hooks, events, routines and server callbacks (delivered on the main thread).
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppBuildSettings.h"
#include "app/AppLinks.h"
#include "app/InputBlockerHolds.h"
#include "app/StoredSettingsKeys.h"
#include "audio/AudioUserDataLink.h"
#include "framework/events/IEvent.h"
#include "platform/engine/Component.h"
#include "server/api/PiggyBankAPI.h"
#include "server/api/UserAPI.h"
#include "server/api/KeyValueStoreAPI.h"
#include "server/api/UserRecords.h"
#include "server/connection/ConnectionHelper.h"
#include "server/connection/SupervisorLinks.h"
#include "server/core/GameService.h"

namespace Assets::Scripts::Config {
class CasinoConfig;
}

namespace Morrowgate::KestroCasino {

class AccountBalanceHelper;
class SocketIoManager;

class App : public Platform::Component, public SessionLink, public AudioUserDataLink {
public:
    using GameServiceType = Ostrel::GameHub::GameService;
    using CasinoConfigType = Assets::Scripts::Config::CasinoConfig;
    using UserInfoRecord = GameServiceType::UserAPI::UserInfo;
    using UserInfoBooster = GameServiceType::UserAPI::UserInfoBooster;
    using PiggyBankResponse = GameServiceType::PiggyBankAPI::PiggyBankResponse;
    using Action = std::function<void()>;
    using FailAction = std::function<void(const std::string&)>;
    using VaultSuccess = std::function<void(const Ostrel::GameHub::WebRequestResultPtr&, const PiggyBankResponse&)>;
    using VaultFailure = std::function<void(const Ostrel::GameHub::WebRequestResultPtr&, const std::string&)>;

    static constexpr const char* CACHE_CLEAR_SAVED_INT = StoredSettingsKeys::CACHE_CLEAR_SAVED_INT;
    static constexpr const char* PRIVACY_VERSION_INT = StoredSettingsKeys::PRIVACY_VERSION;
    static constexpr const char* APP_BACKGROUNDED_KEY = StoredSettingsKeys::APP_BACKGROUND_START;
    static constexpr const char* ASSET_BUNDLE_DOWNLOAD_VERSION_KEY = StoredSettingsKeys::ASSET_BUNDLE_DOWNLOAD_VERSION;
    static constexpr const char* MARKETING_PROVIDER = "leanplum";
    static constexpr const char* AD_PROVIDER = "ironsource";
    static constexpr const char* CACHED_USERID_QA = StoredSettingsKeys::CACHED_USERID_QA;
    static constexpr const char* CACHED_USERID_DEV = StoredSettingsKeys::CACHED_USERID_DEV;
    static constexpr const char* CACHED_USERID_PROD = StoredSettingsKeys::CACHED_USERID_PROD;
    static constexpr const char* SESSION_EXPIRED_TITLE = "Session Expired";
    static constexpr const char* SESSION_EXPIRED_BODY = "Please press OKAY to reload the game";

    // Makes the persistent "Application" object with the application object when none exists.
    // Raises InvalidOperationException when the build lacks its settings (AppBuildSettings).
    static void Initialize();
    static bool IsInitialized() { return Instance() != nullptr; }
    static App* Instance();

    explicit App(AppBuildSettings settings);
    ~App() override;

    // The session hash from sign-in, sent with every game-hub call; "" before it. Setting a
    // different value posts AUTHHASH_SET.
    std::string AuthHash() const override { return authHash_; }
    void SetAuthHash(const std::string& hash);
    const std::string& AuthHashExt() const { return authHashExt_; }
    void SetAuthHashExt(const std::string& hash) { authHashExt_ = hash; }

    // The player profile; absent until the first profile answer.
    const std::optional<UserInfoRecord>& UserInfo() const { return userInfo_; }

    AdvertProviderHandle* AdProvider() const { return adProvider_.get(); }
    MarketingProviderHandle* MarketingProvider() const { return marketingProvider_.get(); }
    // The supervisor's socket client; null without one (after quit).
    SocketIoManager* SocketIo() const;
    ConnectionHelper* connectionHelper() const { return connectionHelper_.Get(); }
    AccountBalanceHelper* accountBalanceHelper() const;
    // Absent until the first configuration success.
    const CasinoConfigType* CasinoConfig() const { return casinoConfig_.get(); }
    // Absent after quit.
    GameServiceType* GameService() const { return gameService_.get(); }
    const std::string& VaultCohort() const { return vaultCohort_; }

    int32_t BuildVersion() const { return BUILD_VERSION; }
    // The stored-settings key of the encrypted cached user id.
    const std::string& CachedUserIdKey() const { return CACHED_USERID_ENCRYPT; }
    int32_t SessionTimeoutThreshold() const { return sessionTimeoutThreshold; }
    bool IsForceReloadBlocked() const { return isForceReloadBlocked; }
    bool IsForceReloadRoutineRunning() const { return ForceReloadRoutine.IsRunning(); }
    bool IsConfigFetchInFlight() const { return configFetchesInFlight_ > 0; }

    void FetchServerConfig(Action onSuccess, FailAction onFail);
    void UpdateConsDays(Action onSuccess, FailAction onFail);
    void GetVaultDetails(VaultSuccess onSuccess, VaultFailure onFail);

    void BlockInput(bool showBusyIndicator);
    void UnblockInput();
    // Blocks input for the given seconds; the caller starts it on its own component.
    Platform::Routine TemporarilyBlockInput(float seconds, bool showBusyIndicator);
    bool IsInputBlocked() const { return inputBlocker.IsOpen(); }

    void OpenAppInStore();
    static std::string StoreAddress();
    void DisconnectWithoutTriggeringEvent();
    void ClearCache();

    void SetEdgeBrowser(bool isEdge) { isEdgeBrowser = isEdge; }
    bool GetIsEdgeBrowser() const { return isEdgeBrowser; }

    void OnSocketFetchSuccess();
    void ResetConsDaysCallbacks();
    void ClearFetchServerConfigCallbacks();
    void OnLogoutSuccess();
    void OnLogoutFail();

    void ProcessUserBoosters();
    bool IsBoosterActuallyActive(const UserInfoBooster& booster) const;
    // Server time minus local UTC time, from the last profile answer.
    std::chrono::system_clock::duration TimeDifference() const { return timeDifference; }
    void SetTimeDifference(std::chrono::system_clock::duration difference) { timeDifference = difference; }

    // The player profile and per-user data (AppUserInfo.cpp).
    // Replaces the profile: USER_CHANGED for another player (or the first), USER_PROFILE_UPDATED
    // for the same player without a level rise, LEVEL_UP for a rise.
    void SetUserInfo(UserInfoRecord info);
    void UpdateUserInfo(UserInfoRecord info) { SetUserInfo(std::move(info)); }
    // Forgets the profile without posting, so the next one counts as a user change.
    void ResetUserInfo() { userInfo_.reset(); }
    // GET "/me". Every caller is answered, in call order, by the first answer that arrives after
    // its call; either action may be absent.
    void FetchMe(Action onSuccess, FailAction onFail);
    void ResetFetchMeCallbacks() { fetchMeCallbacks_.clear(); }
    // Loads all of the player's key-value data into GameService::KeyValueStoreAPI::UserDataDict.
    void FetchUserData();
    bool IsUserDataLoaded() const { return isUserDataLoaded; }
    // Writes one pair locally at once and on the server; an empty value changes nothing.
    void SetUserData(const std::string& key, const std::string& value, bool isPublic) override;

    // Sign-in (AppSignIn.cpp). Each road runs the whole chain and answers its caller once:
    // the success action after the profile arrives, or the failure action with a text. A region
    // block answers with its dialog alone. A new sign-in replaces the pending pair.
    using FacebookInfo = GameServiceType::UserAPI::AuthRequest::FacebookInfo;
    using AppleInfo = GameServiceType::UserAPI::AuthRequest::AppleInfo;
    static constexpr const char* NO_INTERNET_TEXT = "no internet connection";
    static constexpr const char* NO_SESSION_TEXT = "The server did not start a session.";
    static constexpr const char* NO_PROFILE_TEXT = "The server did not send the player's profile.";
    static constexpr const char* NO_CONFIG_TEXT = "The server configuration is not available.";
    static constexpr const char* CONFIG_TIMEOUT_TEXT = "The server configuration did not arrive in time.";
    // How long the terms decision waits for the configuration, and the marketing e-mail for its
    // provider and the answering account's profile (real seconds).
    static constexpr double CONFIG_WAIT_SECONDS = 30.0;
    static constexpr double MARKETING_EMAIL_WAIT_SECONDS = 30.0;
    void AuthenticateAsGuest(Action onSuccess, FailAction onFail);
    void AuthenticateAsFBAccount(FacebookInfo info, Action onSuccess, FailAction onFail);
    void AuthenticateWithApple(AppleInfo info, Action onSuccess, FailAction onFail);
    // The cached user id; "" when none is stored or the stored one does not decrypt.
    std::string GetDecryptedUserId() const;
    // Stores the id encrypted under a fresh IV and saves the stored settings.
    void SetEncryptedUserId(const std::string& userId);
    void MarketingLogin();
    // Hands the profile's e-mail to the marketing provider when the stored consent says so.
    void TrySendEmailToMarketingProvider();
    void UpdateMarketingUserAttributes(const std::map<std::string, std::string>& attributes);
    bool IsSignInRunning() const { return signInRoutine_.IsRunning(); }
    // Ends the sign-in in flight, whatever its step: nothing of it runs on and its caller hears
    // nothing more (a reload sends the player back to the title).
    void EndSignIn();

    FacebookInfo fbInfo;
    AppleInfo appleInfo;
    Action authenticateSuccessCallback;
    FailAction authenticateFailCallback;

    bool showGDPR = false;
    bool GDPRAccepted = false;
    bool GDPRCountry = false;

protected:
    void OnCreated() override;
    void OnFrame(float dt) override;
    void OnFocusChanged(bool focused) override;
    void OnQuitting() override;
    void OnDestroyed() override;

private:
    void ConfigureEnvironmentKey();
    void TriggerIAMShowingEvent();
    void OnBackKey() { backKeyDown_ = true; }
    void AddListeners();
    void RemoveListeners();
    void OnBoosterExpired(const Ostrel::Events::IEvent& event);
    void OnClearEngineCache(const Ostrel::Events::IEvent& event);
    void OnToggleForceReloadBlock(const Ostrel::Events::IEvent& event);

    void OnFetchServerConfigSuccess();
    void OnFetchServerConfigFail(const std::string& message);
    void VerifyCacheClearStatus();

    void OnFocusLost();
    void OnFocusRegained();
    Platform::Routine HandleAppBackgroundedOverThresholdTime(double secondsAway);
    void AttemptRelogin();
    bool IsForceReloadDialogTracked() const;

    Platform::Routine HandleBoosterDuration();

    struct FetchMePair {
        Action onSuccess;
        FailAction onFail;
    };
    void OnFetchMeSuccess(const std::optional<GameServiceType::UserAPI::UserInfoResponse>& answer);
    void OnFetchMeFail(const std::string& message);
    void CalculateTimeDifference();
    // Each answer is reported; only the latest load's is applied.
    void OnUserDataSuccess(uint64_t load, const std::optional<GameServiceType::KeyValueStoreAPI::AllUserDataResponse>& answer);
    void OnUserDataFail(uint64_t load, const std::string& message);
    void DetermineAudioManagerMuteSetting();

    enum class SignInRoad { Guest, Facebook, Apple };
    void StartSignIn(SignInRoad road);
    Platform::Routine RunSignIn(SignInRoad road);
    void SendAuthRequest(SignInRoad road);
    void OnAuthenticateSuccess(const std::optional<GameServiceType::UserAPI::AuthResponse>& answer);
    void OnAuthenticateFail(const std::string& message);
    void TakeHashes(const GameServiceType::UserAPI::AuthResponse& answer);
    Platform::Routine CheckTosPp();
    void OnGetPrivacyVersion(const std::optional<std::string>& serverValue, bool readFailed);
    void SetGDPRFlag();
    void OpenTermsDialog(bool isUpdate);
    void RunAfterTerms();
    void CheckGDPR();
    void ContinueAuthSuccessProcess();
    void FailSignIn(const std::string& message);
    Platform::Routine SendEmailToMarketing(uint64_t signIn);

    std::string authHash_;
    std::string authHashExt_;
    std::optional<UserInfoRecord> userInfo_;
    std::shared_ptr<AdvertProviderHandle> adProvider_;
    Platform::Weak<ConnectionHelper> connectionHelper_;
    Platform::Weak<AccountBalanceHelper> accountBalanceHelper_;
    std::shared_ptr<const CasinoConfigType> casinoConfig_;
    Action updateConsDaysSuccessCallback;
    FailAction updateConsDaysFailCallback;
    Action fetchServerConfigSuccessCallback;
    FailAction fetchServerConfigFailCallback;
    InputBlockerHolds inputBlocker;
    int32_t BUILD_VERSION = 0;
    Platform::Weak<Platform::GameObject> forceReloadDialogTracker;
    bool isForceReloadBlocked = false;
    Platform::RoutineHandle ForceReloadRoutine;
    std::string CACHED_USERID_ENCRYPT = "CachedUserId";
    AppBuildSettings buildSettings_;
    std::shared_ptr<MarketingProviderHandle> marketingProvider_;
    int32_t sessionTimeoutThreshold = 0;
    bool isEdgeBrowser = false;
    std::chrono::system_clock::duration timeDifference{};
    bool isUserDataLoaded = false;
    std::vector<UserInfoBooster> userBoosters;
    Platform::RoutineHandle boostersDurationRoutine;
    std::unique_ptr<GameServiceType> gameService_;
    VaultSuccess OnVaultSuccess;
    VaultFailure OnVaultFailure;
    std::string vaultCohort_;
    // Profile fetches waiting for an answer, oldest first.
    std::deque<FetchMePair> fetchMeCallbacks_;
    // Numbers the all-keys loads; only the latest one's answer marks the data loaded.
    uint64_t userDataLoads_ = 0;

    // The failure text of the latest all-keys load, when it failed.
    std::optional<std::string> userDataLoadFailure_;
    Platform::RoutineHandle signInRoutine_;
    SignInRoad signInRoad_ = SignInRoad::Guest;
    // Numbers the sign-ins; a step of a replaced one goes no further.
    uint64_t signInNumber_ = 0;
    // The sign-in whose profile UserInfo holds (0: none of them, or one made before any).
    uint64_t profileSignIn_ = 0;

    // Answers still to come; each answer of the family reaches the latest callbacks.
    int configFetchesInFlight_ = 0;
    bool backKeyDown_ = false;
    int backKeyListener_ = 0;
    bool listening_ = false;
};

} // namespace Morrowgate::KestroCasino
