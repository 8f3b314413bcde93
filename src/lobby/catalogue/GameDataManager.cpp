/*
 * Ties the catalogue to the rest of the lobby: it makes the live instance reachable, listens for
 * events and refreshes the navigation data. A navigation change starts a routine that asks the
 * server and waits for the answer. A good reply replaces the lists and games; a failure leaves
 * both alone and goes to analytics and a popup. Custom banners are requested at scene start.
 * Answers that would change the catalogue reach it through weak references, so one that comes
 * after its destruction changes nothing.
 */
#include "lobby/catalogue/GameDataManager.h"

#include "analytics/BrindelAnalyticsManager.h"
#include "app/App.h"
#include "events/lobby/GameListUpdatedEvent.h"
#include "events/lobby/GamesSetEvent.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"
#include "platform/storage/LocalSettings.h"
#include "server/core/GameService.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/SystemDialogData.h"

using Morrowgate::KestroCasino::Analytics::BrindelAnalyticsManager;
using Morrowgate::KestroCasino::BrindelEventType;
using Morrowgate::KestroCasino::App;
using Morrowgate::KestroCasino::DialogName;
using Morrowgate::KestroCasino::GameListUpdatedEvent;
using Morrowgate::KestroCasino::GamesSetEvent;
using Morrowgate::KestroCasino::PopupManager;
using Ostrel::Events::Callback;
using Ostrel::Events::EventDispatcher;
using Ostrel::GameHub::WebRequestResultPtr;
using Ostrel::Logging::OstrelLogger;

namespace {

// Holds the instance weakly, so it does not keep the catalogue alive. As a local static it is
// built on first use, whatever the start-up order.
Platform::Weak<GameDataManager>& LiveInstance() {
    static Platform::Weak<GameDataManager> instance;
    return instance;
}

Ostrel::GameHub::GameService* Service() {
    auto* app = App::Instance();
    return app ? app->GameService() : nullptr;
}

} // namespace

GameDataManager* GameDataManager::Instance() { return LiveInstance().Get(); }

void GameDataManager::OnCreated() { LiveInstance() = Platform::Weak<GameDataManager>(this); }

void GameDataManager::OnSceneStart() {
    RequestCustomBanners();
    AddListeners(true);
    // With the key gone the stored version reads as 0, so the initial icon group is fetched again
    // for any manifest numbered above 0.
    if (auto* settings = Platform::LocalSettings::Current()) settings->DeleteKey(ASSET_BUNDLE_DOWNLOAD_VERSION_KEY);
}

void GameDataManager::OnDestroyed() { AddListeners(false); }

// listening_ makes repeated calls harmless: a second add does not register twice, and a remove
// without an add does nothing. An event added here needs its line in both branches, or its
// listener outlives the object.
void GameDataManager::AddListeners(bool add) {
    if (add == listening_) return;
    listening_ = add;
    const auto navChanged = ToString(BrindelEventType::NAV_CHANGED);
    const auto unlocked = ToString(BrindelEventType::SPOTLIGHT_GAMES_UNLOCKED);
    const auto configLoaded = ToString(BrindelEventType::SERVER_CONFIG_LOADED);
    if (add) {
        EventDispatcher::AddListener(navChanged, Callback(this, &GameDataManager::NavChanged));
        EventDispatcher::AddListener(unlocked, Callback(this, &GameDataManager::UpdateUnlockedSpotlightGames));
        EventDispatcher::AddListener(configLoaded, Callback(this, &GameDataManager::OnServerConfigLoaded));
    } else {
        EventDispatcher::RemoveListener(navChanged, Callback(this, &GameDataManager::NavChanged));
        EventDispatcher::RemoveListener(unlocked, Callback(this, &GameDataManager::UpdateUnlockedSpotlightGames));
        EventDispatcher::RemoveListener(configLoaded, Callback(this, &GameDataManager::OnServerConfigLoaded));
    }
}

// The event is raised after the games are in place, so listeners that query the catalogue see the
// new ones.
void GameDataManager::SetGames(std::vector<CoreGameInfo::Games> descriptors) {
    games_ = std::move(descriptors);
    EventDispatcher::TriggerEvent(GamesSetEvent());
}

// A reply without banners empties the list, whereas a failed request leaves the current banners
// and is just logged. OnIconDataSuccess downloads art for the banners known at that moment.
void GameDataManager::RequestCustomBanners() {
    auto* service = Service();
    if (!service) {
        OstrelLogger::Warning("GameDataManager - no game service; custom banners are not requested");
        return;
    }
    Platform::Weak<GameDataManager> self(this);
    service->Navigation->GetCustomBanner(
        [self](const WebRequestResultPtr&, const std::optional<std::vector<BannerDetails>>& banners) {
            if (auto* catalogue = self.Get()) catalogue->SetCustomBanners(banners.value_or(std::vector<BannerDetails>{}));
        },
        [](const WebRequestResultPtr&, const std::string& message) {
            OstrelLogger::Log("GameDataManager", "custom banners not loaded: {0}", message);
        });
}

void GameDataManager::NavChanged(const Ostrel::Events::IEvent&) { StartRoutine(UpdateNav()); }

// The callbacks do the work; the routine itself just looks once a frame until the request has
// completed. Without a game service it ends before asking.
Platform::Routine GameDataManager::UpdateNav() {
    auto* app = App::Instance();
    auto* service = app ? app->GameService() : nullptr;
    if (!service) {
        OstrelLogger::Error("GameDataManager.UpdateNav() - no game service; the navigation is not refreshed");
        co_return;
    }
    Platform::Weak<GameDataManager> self(this);
    auto result = service->Navigation->GetNavigation(
        app->AuthHash(),
        [self](const WebRequestResultPtr&, const std::optional<NavigationAPI::NavigationResponse>& reply) {
            if (auto* catalogue = self.Get()) catalogue->OnNavigationRefreshed(reply);
            else OstrelLogger::Log("GameDataManager", "the navigation answer came after the catalogue went; dropped");
        },
        [self](const WebRequestResultPtr&, const std::string& message) {
            if (auto* catalogue = self.Get()) catalogue->OnNavigationRefreshFailed(message);
            else OstrelLogger::Log("GameDataManager", "the navigation failure came after the catalogue went: {0}", message);
        });
    while (!result->IsCompleted()) co_await Platform::Wait::NextFrame();
}

void GameDataManager::OnNavigationRefreshed(const std::optional<NavigationAPI::NavigationResponse>& reply) {
    if (!reply) {
        // A "null" body: keep the catalogue as it is and tell the player as for any failure.
        OnNavigationRefreshFailed(ErrorGenericDialogData::DEFAULT_BODY_TEXT);
        return;
    }
    // The lists go first because SetGames raises an event, and its listeners may look up entries.
    // Favourites are not rebuilt here: they go on pointing at entries of the earlier lists, which
    // their references keep alive.
    SetGameLists(reply->gameLists.value_or(std::vector<CoreGameInfo::GamesLists>{}));
    SetGames(reply->games.value_or(std::vector<CoreGameInfo::Games>{}));
    // Raised last, when lists and games both come from the same reply.
    EventDispatcher::TriggerEvent(GameListUpdatedEvent());
}

// Analytics hears of the failure first, so it is recorded even when no popup manager exists and
// the message can just be logged.
void GameDataManager::OnNavigationRefreshFailed(const std::string& message) {
    if (auto* analytics = BrindelAnalyticsManager::Instance()) analytics->DispatchBackendAPIEvent("navigation", false, message);
    auto* popups = PopupManager::Instance();
    if (!popups) {
        OstrelLogger::Error("GameDataManager.UpdateNav() - navigation failed ({0}) and no popup manager shows it", message);
        return;
    }
    popups->CreatePopup(DialogName::ERROR_GENERIC, {.data = std::make_shared<ErrorGenericDialogData>(message)});
}
