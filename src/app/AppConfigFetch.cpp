// The application object's server configuration fetch and its cache clears.
#include "analytics/BrindelAnalyticsManager.h"
#include "app/App.h"
#include "app/AppConfigReads.h"
#include "app/CacheClearType.h"
#include "events/app/CacheClearEvent.h"
#include "events/app/ServerConfigLoadedEvent.h"
#include "events/lobby/InitialMachineIconsLoadedEvent.h"
#include "events/lobby/MainLobbyMachineIconsLoaded.h"
#include "events/lobby/RemainingMachineIconsLoadedEvent.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"
#include "platform/storage/ContentBundleCache.h"
#include "platform/storage/LocalSettings.h"

namespace Morrowgate::KestroCasino {
namespace {

using Ostrel::Events::EventDispatcher;
using Ostrel::Logging::OstrelLogger;

constexpr const char* kConfigGroupsLabel = "config_groups";

void ReportBackend(const std::string& label, bool success, const std::string& message) {
    // Without an analytics manager the report is dropped and the fetch handling carries on.
    if (auto* analytics = Analytics::BrindelAnalyticsManager::Instance()) analytics->DispatchBackendAPIEvent(label, success, message);
}

} // namespace

// Stores one pair of actions for all fetches in flight, so a later call that brings an action
// replaces the pair still waiting. The request's answer comes back through
// OnFetchServerConfigSuccess or OnFetchServerConfigFail.
void App::FetchServerConfig(Action onSuccess, FailAction onFail) {
    // A caller without actions (a focus return, the relogin) only wants a fresh configuration:
    // while a fetch is in flight its answer serves, and the waiting caller keeps its actions.
    if (configFetchesInFlight_ > 0 && !onSuccess && !onFail) {
        OstrelLogger::Info("App - a configuration fetch is already on its way");
        return;
    }
    fetchServerConfigSuccessCallback = std::move(onSuccess);
    fetchServerConfigFailCallback = std::move(onFail);
    if (!gameService_) return;
    ++configFetchesInFlight_;
    // The answer may arrive after this object is gone; the weak reference then turns it into
    // nothing.
    Platform::Weak<App> self(this);
    try {
        gameService_->Config->FetchConfigGroups(
            [self] {
                if (App* app = self.Get()) app->OnFetchServerConfigSuccess();
            },
            [self](const std::string& message) {
                if (App* app = self.Get()) app->OnFetchServerConfigFail(message);
            });
    } catch (...) {
        // A request that threw is taken off the count; otherwise the count would stay above zero
        // and later calls without actions would return early, waiting on it.
        --configFetchesInFlight_;
        throw;
    }
}

void App::OnFetchServerConfigSuccess() {
    if (configFetchesInFlight_ > 0) --configFetchesInFlight_;
    ReportBackend(kConfigGroupsLabel, true, "");
    // Replaced before anything below runs, so the cache check and the success action both read the
    // new configuration.
    casinoConfig_ = BuildCasinoConfig(*gameService_->Config);
    auto cache = CacheSetupOf(casinoConfig_.get());
    // A build equal to the minimum passes: with a minimum of 120, build 119 gets the dialog and
    // 120 does not. The rest of the handling runs either way.
    if (cache && BUILD_VERSION < cache->MinVersion) {
        if (auto* dialogs = AppDialogsLink::Current())
            dialogs->OpenForcedUpdateDialog();
        else
            OstrelLogger::Error("App - this build is below the minimum version, but no dialog can say so");
    }
    VerifyCacheClearStatus();
    // Moved out and cleared before the call, so a fetch started inside the action keeps the
    // actions it stores.
    Action success = std::move(fetchServerConfigSuccessCallback);
    ClearFetchServerConfigCallbacks();
    if (success) success();
    // Without the group the threshold stays as it was: 0 would make every return expire.
    if (cache) sessionTimeoutThreshold = cache->NewSessionThreshold;
    // Posted after the threshold is stored, so listeners see the new value, while the success
    // action above still saw the previous one.
    EventDispatcher::TriggerEvent(ServerConfigLoadedEvent());
}

void App::OnFetchServerConfigFail(const std::string& message) {
    if (configFetchesInFlight_ > 0) --configFetchesInFlight_;
    ReportBackend(kConfigGroupsLabel, false, message);
    FailAction fail = std::move(fetchServerConfigFailCallback);
    ClearFetchServerConfigCallbacks();
    if (fail) fail(message);
}

// Asks for a cache clear once per server clear number. With 3 stored and 5 from the server, 5 is
// saved and the event posted; the next answer with 5 stops at the comparison.
void App::VerifyCacheClearStatus() {
    auto cache = CacheSetupOf(casinoConfig_.get());
    auto* settings = Platform::LocalSettings::Current();
    if (!cache || !settings) return;
    const int saved = settings->GetInt(CACHE_CLEAR_SAVED_INT, 0);
    if (saved >= cache->LastCacheClearInt) return;
    settings->SetInt(CACHE_CLEAR_SAVED_INT, cache->LastCacheClearInt);
    settings->Save();
    EventDispatcher::TriggerEvent(CacheClearEvent(CacheClearType::AUTO));
}

void App::ClearCache() {
    // When the engine refuses the clear, the stored values stay and no event goes out.
    if (!Platform::ContentBundleCache::ClearCache()) return;
    auto* settings = Platform::LocalSettings::Current();
    if (settings) {
        // Records the current clear number, so VerifyCacheClearStatus does not ask for the same
        // clear again.
        if (auto cache = CacheSetupOf(casinoConfig_.get())) settings->SetInt(CACHE_CLEAR_SAVED_INT, cache->LastCacheClearInt);
        settings->DeleteKey(ASSET_BUNDLE_DOWNLOAD_VERSION_KEY);
    }
    EventDispatcher::TriggerEvent(InitialMachineIconsLoadedEvent(false));
    EventDispatcher::TriggerEvent(RemainingMachineIconsLoadedEvent(false));
    EventDispatcher::TriggerEvent(MainLobbyMachineIconsLoaded(false));
}

} // namespace Morrowgate::KestroCasino
