// The controller's answers to the lobby's own events: the asset flags, the game hand-off, the
// return to the lobby and the steps that belong to neighbours built later. A step whose
// neighbour does not exist yet (the lobby sounds, the loyalty controller) is an empty member
// until it comes; the store is reached through its link and its absence is logged.
#include "analytics/BrindelAnalyticsManager.h"
#include "app/App.h"
#include "events/lobby/FTUEAssetsLoadedEvent.h"
#include "events/lobby/InitialMachineIconsLoadedEvent.h"
#include "events/lobby/MainLobbyMachineIconsLoaded.h"
#include "events/lobby/RemainingMachineIconsLoadedEvent.h"
#include "events/lobby/ToggleBlockInteraction.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"
#include "ui/dialogs/StoreDialogData.h"
#include "ui/dialogs/WebGameHost.h"
#include "ui/profile/ProfileLinks.h"
#include "lobby/LobbyManager.h"
#include "lobby/LoyaltyLink.h"
#include "lobby/catalogue/GameDataManager.h"
#include "lobby/chrome/BottomBarManager.h"
#include "lobby/chrome/TopBarManager.h"
#include "platform/engine/AssetMemory.h"
#include "server/api/ThemesAPI.h"

using Morrowgate::KestroCasino::FTUEAssetsLoadedEvent;
using Morrowgate::KestroCasino::InitialMachineIconsLoadedEvent;
using Morrowgate::KestroCasino::MainLobbyMachineIconsLoaded;
using Morrowgate::KestroCasino::RemainingMachineIconsLoadedEvent;
using Morrowgate::KestroCasino::ToggleBlockInteraction;
using Morrowgate::KestroCasino::StoreManagerLink;
using Morrowgate::KestroCasino::WebGameHost;
using Morrowgate::KestroCasino::Analytics::BrindelAnalyticsManager;

namespace {

// The pointer cast gives null for an event of another type, and the flag then keeps its value. A
// matching event overwrites it in both directions, so one carrying false clears a flag set earlier
// and the load gate waits on it again.
template <class Event>
void TakeFlag(const Ostrel::Events::IEvent& event, bool& flag) {
    if (const auto* loaded = dynamic_cast<const Event*>(&event)) flag = loaded->areIconsLoaded;
}

} // namespace

void LobbyManager::OnInitialIconsLoaded(const Ostrel::Events::IEvent& event) {
    TakeFlag<InitialMachineIconsLoadedEvent>(event, areInitialIconsLoaded);
}
void LobbyManager::OnMainLobbyMachineIconsToggled(const Ostrel::Events::IEvent& event) {
    TakeFlag<MainLobbyMachineIconsLoaded>(event, areMainLobbyIconsLoaded);
}
void LobbyManager::OnRemainingMachineIconsLoaded(const Ostrel::Events::IEvent& event) {
    TakeFlag<RemainingMachineIconsLoadedEvent>(event, areRemainingIconsLoaded);
}
void LobbyManager::OnFTUEAssetsLoaded(const Ostrel::Events::IEvent& event) {
    TakeFlag<FTUEAssetsLoadedEvent>(event, areFTUEAssetsLoaded);
}

// An assigned helper wins over the shared instance. Callers here test the result before using it,
// because both may be missing.
WebGameHost* LobbyManager::GameHost() const { return webviewHelper ? webviewHelper : WebGameHost::Instance(); }

bool LobbyManager::IsReturnToLobbyPossible() {
    auto* host = GameHost();
    // A showing title dialog is enough for true even without a host. In that case ReturnToLobby
    // leaves the host alone and does just its own steps.
    return (host && host->IsReturnToLobbyPossible()) || IsTitleDialogShowing();
}

// Every caller passes true; the in-app messages are not told apart here.
void LobbyManager::ReturnToLobby(bool) {
    // The host destroys the page and posts the return and the queued popups.
    if (auto* host = GameHost(); host && host->IsReturnToLobbyPossible()) host->ReturnToLobby();
    // These steps run whether or not the host had a game to leave. They undo what OnGameLoad did:
    // the interaction block, the hidden bottom bar and the stopped sounds.
    Ostrel::Events::EventDispatcher::TriggerEvent(ToggleBlockInteraction(false, "ReturnToLobby"));
    UnhideBottomBar();
    StartLobbySoundsAfterReturnFromMachine();
}

bool LobbyManager::LoadGame(const std::string& gameName) {
    auto* host = GameHost();
    // A missing host is reported as false, the same way a caller learns of a launch the host
    // turned down.
    if (!host) {
        Ostrel::Logging::OstrelLogger::Warning("LobbyManager - no web game host to launch a game");
        return false;
    }
    return host->LaunchGameFromName(gameName);
}

void LobbyManager::DestroyGame(bool handleNavWidget) {
    if (auto* host = GameHost()) host->DestroyGame(handleNavWidget);
}

// The event's content is not read; a profile update serves here as the moment to unload unused
// assets.
void LobbyManager::OnUserProfileUpdated(const Ostrel::Events::IEvent&) { ClearUnusedAssets(); }
void LobbyManager::ClearUnusedAssets() { Platform::AssetMemory::UnloadUnusedAssets(); }

void LobbyManager::RequestLobbyTheme() {
    auto* service = app ? app->GameService() : nullptr;
    // Without a game service no request goes out and neither theme callback runs.
    if (!service) return;
    // The reply can arrive after this controller is destroyed. The callbacks hold a weak reference
    // and drop the answer then, where a captured raw pointer would dangle.
    Platform::Weak<LobbyManager> self(this);
    service->themes->GetThemes(
        [self](const auto&, const std::optional<ThemesResponse>& reply) {
            if (auto* lobby = self.Get()) lobby->OnThemesSuccess(reply);
        },
        [self](const auto&, const std::string& message) {
            // The warning is written before the weak reference is tested, so a failure is logged
            // even when the controller is gone.
            Ostrel::Logging::OstrelLogger::Warning("LobbyManager - the lobby theme did not load: " + message);
            if (auto* lobby = self.Get()) lobby->OnThemesFail(message);
        });
}

void LobbyManager::OnHomeButtonClicked(const Ostrel::Events::IEvent&) {
    // The click and the screen change are reported before the return starts. The back button takes
    // the same way back without these two reports.
    if (auto* analytics = BrindelAnalyticsManager::Instance()) {
        analytics->DispatchUIActionEvent("lobby_button", "click", "-");
        analytics->DispatchLobbyScreenEvent("main");
    }
    ReturnToLobby(true);
}
void LobbyManager::OnBackButtonClicked(const Ostrel::Events::IEvent&) { ReturnToLobby(true); }
// This shows the bar and does not call ReturnToLobby, which would ask the host to return once
// more.
void LobbyManager::OnReturnToLobby(const Ostrel::Events::IEvent&) { UnhideBottomBar(); }
void LobbyManager::OnGameLoad(const Ostrel::Events::IEvent&) {
    StopLobbySounds();
    // The block set here is released by OnGameLoaded, or by ReturnToLobby if the player leaves
    // first. The bottom bar stays hidden after loading and comes back with the return.
    Ostrel::Events::EventDispatcher::TriggerEvent(ToggleBlockInteraction(true, "OnGameLoad"));
    if (bottomBarManager) bottomBarManager->HideBottomBar();
}
void LobbyManager::OnTriggerOpenStore(const Ostrel::Events::IEvent&) {
    // The event is not read: whatever raised it, the store is opened with "low_balance" as its
    // source. The data is shared and handed over by move, so nothing of it is kept here.
    auto data = std::make_shared<StoreDialogData>();
    data->BiSource = "low_balance";
    data->se3 = "-";
    if (auto* store = StoreManagerLink::Current())
        store->OpenStore(std::move(data));
    else
        Ostrel::Logging::OstrelLogger::Warning("LobbyManager - no store to open for a low balance");
}
void LobbyManager::OnGameLoaded(const Ostrel::Events::IEvent&) {
    // The host is told first and interaction is unblocked afterwards, so input opens only once the
    // host has handled the loaded game. The unblocking happens without a host too, otherwise the
    // block from OnGameLoad would stay.
    if (auto* host = GameHost()) host->OnGameLoaded();
    Ostrel::Events::EventDispatcher::TriggerEvent(ToggleBlockInteraction(false, "OnGameLoaded"));
}
// The body is empty, but the listener table binds this method to CHALLENGE_PROCESSED, so it has to
// exist.
void LobbyManager::OnChallengeProcessed(const Ostrel::Events::IEvent&) {}

void LobbyManager::ResetLoyalty() {
    if (auto* loyalty = Morrowgate::KestroCasino::LobbyLoyaltyLink::Current())
        loyalty->InitNewUser();
    else
        Ostrel::Logging::OstrelLogger::Warning("LobbyManager - no loyalty controller to reset");
}
void LobbyManager::RetryAssetBundleDownload() {
    // With no catalogue the retry is skipped without a log line.
    if (auto* catalogue = GameDataManager::Instance()) catalogue->RetryAssetBundleDownload();
}
void LobbyManager::UnhideBottomBar() {
    if (bottomBarManager) bottomBarManager->UnhideBottomBar();
}

void LobbyManager::ScrimLobbyBars(bool scrimOn) {
    // Each bar is tested by itself, so one that is absent does not keep the other from changing.
    if (bottomBarManager) bottomBarManager->ScrimBottomBar(scrimOn);
    if (topBarManager) topBarManager->ScrimTopBar(scrimOn);
}
