/*
 * Creates the one persistent application object and runs its life from boot to quit. Initialize
 * loads the settings and adds the component; OnCreated publishes the instance, then makes the game
 * service, helpers and providers, and finally starts listening. Game events arrive through the
 * dispatcher and lead to fetches, cache clearing, flag changes or further events. OnQuitting
 * releases the audio, adverts and game service, and OnDestroyed removes the listeners and
 * withdraws the instance.
 */
#include "app/App.h"

#include "app/AccountBalanceHelper.h"
#include "app/AppConfigReads.h"
#include "app/AppPlayerData.h"
#include "audio/AudioManager.h"
#include "events/app/AuthHashSetEvent.h"
#include "events/app/ReloadLobbyAsNewUserEvent.h"
#include "events/app/ToggleForceReloadDialogBlock.h"
#include "events/games/IAMShowingEvent.h"
#include "events/server/SocketConnectedEvent.h"
#include "framework/core/AppInfo.h"
#include "framework/core/OstrelManager.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"
#include "framework/text/InvariantParse.h"
#include "platform/device/DeviceServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/sdk/SystemBrowser.h"
#include "platform/ui/EventSystem.h"
#include "server/socket/SocketIoManager.h"

namespace Morrowgate::KestroCasino {
namespace {

using Ostrel::Events::Callback;
using Ostrel::Events::EventDispatcher;
using Ostrel::Logging::OstrelLogger;

// Does not own the application; its scene object does. Instance gives null before creation and
// after destruction, so callers have to test it.
Platform::Weak<App> instance;
// Read once, in OnCreated: factories set after that do not change the providers of an application
// already running.
AppProviderFactories providerFactories;

// Gives an empty configuration when the framework root is absent. That fallback is static, so the
// returned reference stays valid after the call.
const Ostrel::Core::Config& Configuration() {
    static const Ostrel::Core::Config none;
    auto* root = Ostrel::Core::OstrelManager::Instance();
    return root ? root->Config() : none;
}

std::string_view Key(BrindelEventType type) { return ToString(type); }

} // namespace

const AppProviderFactories& AppProviderFactories::Current() { return providerFactories; }
void AppProviderFactories::Set(AppProviderFactories factories) { providerFactories = std::move(factories); }

App::App(AppBuildSettings settings) : buildSettings_(std::move(settings)) {}
App::~App() = default;

App* App::Instance() { return instance.Get(); }

void App::Initialize() {
    // A repeated call changes nothing while an application exists, so there is no second object or
    // second set of listeners.
    if (instance.Get()) return;
    // Checked before anything is made, so a build without its settings stops here.
    AppBuildSettings settings = AppBuildSettings::Load();
    auto* object = Platform::GameObject::Create("Application");
    object->DontDestroyOnLoad();
    object->AddComponent<App>(std::move(settings));
}

void App::OnCreated() {
    // Set before the rest is made, so that code run by the steps below can already reach the
    // application through Instance.
    instance = Platform::Weak<App>(this);
    AppPlayerData::Register();

    gameService_ = std::make_unique<GameServiceType>();

    // The scene object owns both helpers. The weak handles turn null when they go, which is why
    // SocketIo and its neighbours test before use.
    connectionHelper_ = Platform::Weak<ConnectionHelper>(Object().AddComponent<ConnectionHelper>());
    accountBalanceHelper_ = Platform::Weak<AccountBalanceHelper>(Object().AddComponent<AccountBalanceHelper>());

    const auto& factories = AppProviderFactories::Current();
    // Factories are optional: without one the provider stays null and boot goes on, so later uses
    // of a provider have to test it.
    if (factories.makeAdProvider)
        adProvider_ = factories.makeAdProvider(Configuration(), AD_PROVIDER);
    else
        OstrelLogger::Warning("App - no advert provider can be made in this program; adverts are off");

    Platform::Device::KeepScreenAwake();

    if (factories.makeMarketingProvider)
        marketingProvider_ = factories.makeMarketingProvider(Configuration(), MARKETING_PROVIDER);
    else
        OstrelLogger::Warning("App - no marketing provider can be made in this program; marketing is off");
    // The listener captures this object, so it is cleared both on quitting and on destruction;
    // left in place, a late message would call into a destroyed application.
    if (marketingProvider_) marketingProvider_->SetMessageDisplayedListener([this] { TriggerIAMShowingEvent(); });

    const std::string build = Ostrel::Core::AppInfo::BuildVersion();
    const auto buildNumber = Ostrel::Text::InvariantParse::Integer<int32_t>(build);
    // Text that does not parse gives build 0 and a warning; boot does not stop for it.
    BUILD_VERSION = buildNumber.value_or(0);
    if (!buildNumber) {
        OstrelLogger::Warning("App - the build number is not a decimal integer: " + build);
    }

    ConfigureEnvironmentKey();
    // Comes last, so a handler cannot run before the service, helpers and providers are in place.
    AddListeners();
}

void App::ConfigureEnvironmentKey() {
    // The emptiness tests keep an unset app id from matching an unset QA or dev setting. QA is
    // compared before dev and so wins if both hold the same id; an empty or unknown id selects the
    // production key.
    const std::string& appId = Configuration().FacebookAppID;
    if (!appId.empty() && appId == buildSettings_.qaSocialAppId)
        CACHED_USERID_ENCRYPT = CACHED_USERID_QA;
    else if (!appId.empty() && appId == buildSettings_.devSocialAppId)
        CACHED_USERID_ENCRYPT = CACHED_USERID_DEV;
    else
        CACHED_USERID_ENCRYPT = CACHED_USERID_PROD;
}

void App::AddListeners() {
    // Guards against registering twice. A second pass would also overwrite backKeyListener_, and
    // the first back key listener could then no longer be removed.
    if (listening_) return;
    listening_ = true;
    EventDispatcher::AddListener(Key(BrindelEventType::BOOSTER_EXPIRED_EVENT), Callback(this, &App::OnBoosterExpired));
    EventDispatcher::AddListener(Key(BrindelEventType::CLEAR_ENGINE_CACHE), Callback(this, &App::OnClearEngineCache));
    EventDispatcher::AddListener(Key(BrindelEventType::TOGGLE_FORCE_RELOAD_BLOCK),
                                 Callback(this, &App::OnToggleForceReloadBlock));
    // A lambda cannot be compared for removal, so the returned handle is kept for RemoveListeners.
    backKeyListener_ = Platform::UI::Input::Current().backKey.Add([this] { OnBackKey(); });
}

void App::RemoveListeners() {
    if (!listening_) return;
    listening_ = false;
    // Removal rebuilds each Callback from the same key, object and method used in AddListeners, so
    // a change to one list has to be made in the other.
    EventDispatcher::RemoveListener(Key(BrindelEventType::BOOSTER_EXPIRED_EVENT), Callback(this, &App::OnBoosterExpired));
    EventDispatcher::RemoveListener(Key(BrindelEventType::CLEAR_ENGINE_CACHE), Callback(this, &App::OnClearEngineCache));
    EventDispatcher::RemoveListener(Key(BrindelEventType::TOGGLE_FORCE_RELOAD_BLOCK),
                                    Callback(this, &App::OnToggleForceReloadBlock));
    Platform::UI::Input::Current().backKey.Remove(backKeyListener_);
}

void App::OnDestroyed() {
    RemoveListeners();
    if (marketingProvider_) marketingProvider_->SetMessageDisplayedListener(nullptr);
    // Only the published application withdraws itself; destroying another App must not clear the
    // current instance or its player data registration.
    if (instance.Get() == this) {
        instance = {};
        AppPlayerData::Unregister();
    }
}

void App::OnFrame(float) {
    // The back key quits the app; only a press of this frame counts.
    if (!backKeyDown_) return;
    // Cleared before quitting, so one press asks for one quit even if further frames run before
    // the program ends.
    backKeyDown_ = false;
    OstrelLogger::Info("App - back key: quitting");
    Owner().Quit();
}

void App::OnQuitting() {
    // The engine may already be gone at this point, so it is tested before the audio manager is
    // looked up.
    if (auto* audio = Platform::Engine::Current() ? Platform::Engine::Current()->FindFirst<AudioManager>() : nullptr)
        audio->Destroy();
    if (marketingProvider_) marketingProvider_->SetMessageDisplayedListener(nullptr);
    adProvider_.reset();
    // From here on UpdateConsDays finds no service and sends no request.
    gameService_.reset();
}

void App::OnBoosterExpired(const Ostrel::Events::IEvent&) { FetchMe(nullptr, nullptr); }

void App::OnClearEngineCache(const Ostrel::Events::IEvent&) { ClearCache(); }

void App::OnToggleForceReloadBlock(const Ostrel::Events::IEvent& event) {
    // An event of another type under this key is ignored and leaves the flag as it was.
    if (auto* toggle = dynamic_cast<const ToggleForceReloadDialogBlock*>(&event))
        isForceReloadBlocked = toggle->isForceReloadBlocked;
}

void App::TriggerIAMShowingEvent() { EventDispatcher::TriggerEvent(IAMShowingEvent(true)); }

void App::SetAuthHash(const std::string& hash) {
    // Setting the same hash again raises no event. For a new one the field is written first, so
    // listeners that read the hash during the event get the new value.
    if (hash == authHash_) return;
    authHash_ = hash;
    EventDispatcher::TriggerEvent(AuthHashSetEvent());
}

AccountBalanceHelper* App::accountBalanceHelper() const { return accountBalanceHelper_.Get(); }

SocketIoManager* App::SocketIo() const {
    auto* helper = connectionHelper_.Get();
    return helper ? helper->SocketIo() : nullptr;
}

void App::DisconnectWithoutTriggeringEvent() {
    if (auto* helper = connectionHelper_.Get()) helper->DisconnectWithoutTriggeringEvent();
}

// Holds a single pair of callbacks: a later call replaces the pair of a request still waiting for
// its answer.
void App::UpdateConsDays(Action onSuccess, FailAction onFail) {
    updateConsDaysSuccessCallback = std::move(onSuccess);
    updateConsDaysFailCallback = std::move(onFail);
    if (!gameService_) return;
    GameServiceType::UserAPI::UpdateConsDaysRequest request;
    request.hash = authHash_;
    // The answer may come after the application is destroyed; the weak handle then gives null and
    // the reply is dropped.
    Platform::Weak<App> self(this);
    gameService_->User->UpdateConsDays(
        request,
        [self](const auto&, const auto&) {
            App* app = self.Get();
            if (!app) return;
            // Moved out and both fields cleared before the call, so a callback that starts another
            // UpdateConsDays keeps the new pair it stores. Clearing afterwards would wipe that
            // pair.
            Action success = std::move(app->updateConsDaysSuccessCallback);
            app->ResetConsDaysCallbacks();
            if (success) success();
        },
        [self](const auto&, const std::string& message) {
            App* app = self.Get();
            if (!app) return;
            FailAction fail = std::move(app->updateConsDaysFailCallback);
            // Clears the success callback too, since a request ends in one outcome and the other
            // callback must not linger.
            app->ResetConsDaysCallbacks();
            if (fail) fail(message);
        });
}

void App::ResetConsDaysCallbacks() {
    updateConsDaysSuccessCallback = nullptr;
    updateConsDaysFailCallback = nullptr;
}

void App::ClearFetchServerConfigCallbacks() {
    fetchServerConfigSuccessCallback = nullptr;
    fetchServerConfigFailCallback = nullptr;
}

void App::OnSocketFetchSuccess() { EventDispatcher::TriggerEvent(SocketConnectedEvent()); }
void App::OnLogoutSuccess() { EventDispatcher::TriggerEvent(ReloadLobbyAsNewUserEvent(true)); }
// A failed logout raises the same event as a successful one, so the lobby reloads as a new user
// either way.
void App::OnLogoutFail() { EventDispatcher::TriggerEvent(ReloadLobbyAsNewUserEvent(true)); }

std::string App::StoreAddress() {
    const std::string package = Ostrel::Core::AppInfo::BundleId();
    // The platform decides the address scheme, and the bundle id is appended unchanged in both
    // forms.
    if (Ostrel::Core::AppInfo::IsAmazonPlatform()) return "amzn://apps/android?p=" + package;
    return "market://details?id=" + package;
}

void App::OpenAppInStore() { Platform::Sdk::SystemBrowser::OpenURL(StoreAddress()); }

} // namespace Morrowgate::KestroCasino
