/*
 * Turns lobby events into requests for the navigation and keeps the flags those requests depend
 * on. Events reach the handlers through one listener table, registered at scene start and removed
 * on destruction. Most triggers go through StartFetchRoutine, whose routine waits for assets and
 * sign-in before calling GetNavigation; a profile update with a session asks directly.
 * IsFetchWaiting spans the routine and its outstanding reply, so triggers arriving meanwhile do
 * not start a second routine. A failed request leaves the current row in place.
 */
#include "lobby/navigator/LobbyNavigator.h"

#include "app/App.h"
#include "events/lobby/FTUEAssetsLoadedEvent.h"
#include "events/lobby/InitialMachineIconsLoadedEvent.h"
#include "events/lobby/MainLobbyMachineIconsLoaded.h"
#include "events/lobby/OpenGameListEvent.h"
#include "events/lobby/RemainingMachineIconsLoadedEvent.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"
#include "platform/engine/GameObject.h"
#include "server/api/KeyValueStoreAPI.h"

using Morrowgate::KestroCasino::App;
using Morrowgate::KestroCasino::BrindelEventType;
using Ostrel::Events::Callback;
using Ostrel::Events::EventDispatcher;
using Ostrel::Logging::OstrelLogger;

namespace {

// An event of another type leaves the flag alone. The event's value is copied as it is, so a flag
// can also go back to false.
template <class Event>
void TakeFlag(const Ostrel::Events::IEvent& event, bool& flag) {
    if (const auto* loaded = dynamic_cast<const Event*>(&event)) flag = loaded->areIconsLoaded;
}

constexpr const char* TUTORIAL_KEY = "data.tutorial";

} // namespace

// The same rows serve adding and removing, so a handler entered here is also unregistered when the
// navigator goes.
const std::vector<LobbyNavigator::ListenerRow>& LobbyNavigator::ListenerTable() {
    using Morrowgate::KestroCasino::ToString;
    static const std::vector<ListenerRow> table{
        {"USER_CHANGED", &LobbyNavigator::LoadNavigation},
        {"USER_PROFILE_UPDATED", &LobbyNavigator::OnUserProfileUpdated},
        {"INITIAL_MACHINE_ICONS_LOADED", &LobbyNavigator::OnInitialMachineIconsToggled},
        {"REMAINING_MACHINE_ICONS_LOADED", &LobbyNavigator::OnRemainingMachineIconsToggled},
        {"MAIN_LOBBY_MACHINE_ICONS_LOADED", &LobbyNavigator::OnMainLobbyMachineIconsToggled},
        {"FTUE_ASSETS_LOADED", &LobbyNavigator::OnFTUEAssetsLoaded},
        {"GAME_LIST_UPDATED", &LobbyNavigator::OnGameListUpdated},
        {"CLEAR_ENGINE_CACHE", &LobbyNavigator::OnCacheClear},
        {"OPEN_GAME_LIST", &LobbyNavigator::OnOpenGameList},
        {"OPEN_FAVORITES", &LobbyNavigator::OnOpenFavorites},
        {"SUBMENU_OPENED", &LobbyNavigator::OnSublobbyOpened},
        {"NAVIGATION_HOME", &LobbyNavigator::OnNavigationHomeEvent},
        {"NAVIGATION_BACK", &LobbyNavigator::OnNavigationBackEvent},
        {"REMOVE_SALE_NAV_BUTTON", &LobbyNavigator::RemoveSaleNavButton},
        {"VAULT_OPEN", &LobbyNavigator::OnVaultOpen},
        {"VAULT_CLOSE", &LobbyNavigator::OnVaultClose},
    };
    return table;
}

void LobbyNavigator::OnCreated() {
    // The first live navigator keeps the instance; a later one does not replace it, and
    // OnDestroyed clears it only for its holder.
    if (!instance_.Get()) instance_ = Platform::Weak<LobbyNavigator>(this);
}

void LobbyNavigator::OnSceneStart() { AddListeners(true); }

void LobbyNavigator::OnDestroyed() {
    AddListeners(false);
    StopRowRoutines();
    if (instance_.Get() == this) instance_.Reset();
}

void LobbyNavigator::AddListeners(bool add) {
    // Makes repeated calls harmless: listeners are not added twice, and nothing is removed if the
    // scene start never came.
    if (add == listening_) return;
    listening_ = add;
    for (const auto& row : ListenerTable()) {
        if (add)
            EventDispatcher::AddListener(row.key, Callback(this, row.handler));
        else
            EventDispatcher::RemoveListener(row.key, Callback(this, row.handler));
    }
}

void LobbyNavigator::LoadNavigation(const Ostrel::Events::IEvent&) { StartFetchRoutine(); }

void LobbyNavigator::StartFetchRoutine() {
    if (IsFetchWaiting()) return;
    getNavigation = StartRoutine(LoadNavigationAfterAssetBundlesLoaded());
}

// Each wait looks at live flags, so the events may arrive in any order.
Platform::Routine LobbyNavigator::LoadNavigationAfterAssetBundlesLoaded() {
    co_await Platform::Wait::Until([this] { return areInitialIconsloaded && areFTUEAssetsLoaded; });
    using KeyValueStore = Ostrel::GameHub::GameService::KeyValueStoreAPI;
    // Only the presence of the key counts; its value is not read.
    const bool tutorialDone = KeyValueStore::UserDataDict.count(TUTORIAL_KEY) > 0;
    // Decided once, at this moment. With the tutorial done, main lobby icons loaded and the
    // remaining ones not, the fetch waits for them; if the main lobby icons are not loaded yet, it
    // goes on without waiting.
    if (tutorialDone && areMainLobbyIconsLoaded && !areRemainingIconsloaded)
        co_await Platform::Wait::Until([this] { return areRemainingIconsloaded; });
    // A trigger before sign-in has no session to ask with yet.
    co_await Platform::Wait::Until([] {
        auto* app = App::Instance();
        return app && !app->AuthHash().empty();
    });
    // The old row stays until a new one can be built from a successful answer.
    GetNavigation(true);
}

// With holds set, the request counts as a waiting fetch until it is answered. Without it, a fetch
// routine can still be started while this request is under way.
void LobbyNavigator::GetNavigation(bool holds) {
    auto* app = App::Instance();
    auto* service = app ? app->GameService() : nullptr;
    if (!service || app->AuthHash().empty()) {
        OstrelLogger::Warning("LobbyNavigator - no session; the navigation is not requested");
        return;
    }
    // Set while the calling routine is still running, so IsFetchWaiting has no gap between the
    // routine's end and the reply. The return above leaves it unset, so a missing session does not
    // shut out later triggers.
    if (holds) awaitingReply_ = true;
    Platform::Weak<LobbyNavigator> self(this);
    service->Navigation->GetNavigation(
        app->AuthHash(),
        [self](const auto&, const std::optional<NavigationResponse>& reply) {
            if (auto* navigator = self.Get()) navigator->OnNavigationSuccess(reply);
        },
        [self](const auto&, const std::string& message) {
            if (auto* navigator = self.Get()) navigator->OnNavigationFailure(message);
        });
}

void LobbyNavigator::OnUserProfileUpdated(const Ostrel::Events::IEvent&) {
    // Profile updates matter only while there is no navigation or after the cache was cleared;
    // otherwise each one would request the same rules again.
    if (navigation && !isCacheCleared) return;
    auto* app = App::Instance();
    if (!app || app->AuthHash().empty()) {
        // Without a session the routine is used instead, since it waits for sign-in.
        StartFetchRoutine();
        return;
    }
    GetNavigation(false);
}

void LobbyNavigator::OnInitialMachineIconsToggled(const Ostrel::Events::IEvent& event) {
    TakeFlag<Morrowgate::KestroCasino::InitialMachineIconsLoadedEvent>(event, areInitialIconsloaded);
    // Of the four icon and asset flags, this is the one whose event starts a fetch; the others are
    // only read by the routine.
    if (areInitialIconsloaded) StartFetchRoutine();
}
void LobbyNavigator::OnRemainingMachineIconsToggled(const Ostrel::Events::IEvent& event) {
    TakeFlag<Morrowgate::KestroCasino::RemainingMachineIconsLoadedEvent>(event, areRemainingIconsloaded);
}
void LobbyNavigator::OnMainLobbyMachineIconsToggled(const Ostrel::Events::IEvent& event) {
    TakeFlag<Morrowgate::KestroCasino::MainLobbyMachineIconsLoaded>(event, areMainLobbyIconsLoaded);
}
void LobbyNavigator::OnFTUEAssetsLoaded(const Ostrel::Events::IEvent& event) {
    TakeFlag<Morrowgate::KestroCasino::FTUEAssetsLoadedEvent>(event, areFTUEAssetsLoaded);
}

void LobbyNavigator::OnGameListUpdated(const Ostrel::Events::IEvent&) {
    // Checked before blocking input, so an update that arrives during a waiting fetch does not
    // hold up the player.
    if (IsFetchWaiting()) return;
    // The timed block is started on the app, so it is not one of the navigator's own routines.
    if (auto* app = App::Instance()) app->StartRoutine(app->TemporarilyBlockInput(1.0f, true));
    StartFetchRoutine();
}

// Requests nothing by itself: the columns stay, and the next profile update passes its guard and
// asks again.
void LobbyNavigator::OnCacheClear(const Ostrel::Events::IEvent&) {
    isCacheCleared = true;
    navigation.reset();
}

void LobbyNavigator::OnOpenGameList(const Ostrel::Events::IEvent& event) {
    if (const auto* open = dynamic_cast<const Morrowgate::KestroCasino::OpenGameListEvent*>(&event)) OpenSubLobby(open->item);
}
void LobbyNavigator::OnOpenFavorites(const Ostrel::Events::IEvent&) { OpenFavoritesSubLobby(); }
void LobbyNavigator::OnSublobbyOpened(const Ostrel::Events::IEvent&) {
    if (viewport) viewport->SetActive(false);
}
void LobbyNavigator::OnNavigationHomeEvent(const Ostrel::Events::IEvent&) {
    if (viewport) viewport->SetActive(true);
}
void LobbyNavigator::RemoveSaleNavButton(const Ostrel::Events::IEvent&) {
    // The column is held weakly, so a sale column that has already gone makes this a no-op.
    if (auto* column = saleCol.Get()) RemoveColumn(column);
}
void LobbyNavigator::OnVaultOpen(const Ostrel::Events::IEvent&) { vaultOpen = true; }
void LobbyNavigator::OnVaultClose(const Ostrel::Events::IEvent&) { vaultOpen = false; }

void LobbyNavigator::OnNavigationFailure(const std::string& message) {
    // Clears both halves of IsFetchWaiting, so the next trigger can start a fetch; there is no
    // retry here.
    getNavigation = {};
    awaitingReply_ = false;
    OstrelLogger::Warning("LobbyNavigator - the navigation did not load; the row stays as it was: {0}", message);
}
