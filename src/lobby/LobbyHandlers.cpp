// The controller's answers to the lobby's own events: the asset flags, the game hand-off and the
// steps that belong to neighbours built later. A step whose neighbour does not exist yet (the
// lobby bars, the lobby sounds and themes, the tutorial manager, the daily bonus, the loyalty
// controller, the store, the web game host's page hand-off) is an empty member until it comes.
#include "app/App.h"
#include "events/lobby/FTUEAssetsLoadedEvent.h"
#include "events/lobby/InitialMachineIconsLoadedEvent.h"
#include "events/lobby/MainLobbyMachineIconsLoaded.h"
#include "events/lobby/RemainingMachineIconsLoadedEvent.h"
#include "events/lobby/ToggleBlockInteraction.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"
#include "ui/dialogs/WebGameHost.h"
#include "lobby/LobbyManager.h"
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
using Morrowgate::KestroCasino::WebGameHost;

namespace {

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

bool LobbyManager::IsReturnToLobbyPossible() {
    auto* host = webviewHelper ? webviewHelper : WebGameHost::Instance();
    return (host && host->IsReturnToLobbyPossible()) || IsTitleDialogShowing();
}

// The page hand-off, the input unblock and the music come with the web game host and the lobby
// sounds.
void LobbyManager::ReturnToLobby(bool) {
    Ostrel::Events::EventDispatcher::TriggerEvent(ToggleBlockInteraction(false, "ReturnToLobby"));
    UnhideBottomBar();
}

// Waits for the lobby load gate, which is not built yet; kept by handle so a newer
// sign-in or a reload ends the older wait.
Platform::Routine LobbyManager::FinalizeAuthProcess() { co_return; }

void LobbyManager::OnUserProfileUpdated(const Ostrel::Events::IEvent&) { ClearUnusedAssets(); }
void LobbyManager::ClearUnusedAssets() { Platform::AssetMemory::UnloadUnusedAssets(); }

void LobbyManager::RequestLobbyTheme() {
    auto* service = app ? app->GameService() : nullptr;
    if (!service) return;
    Platform::Weak<LobbyManager> self(this);
    service->themes->GetThemes(
        [self](const auto&, const std::optional<ThemesResponse>& reply) {
            if (auto* lobby = self.Get()) lobby->OnThemesSuccess(reply);
        },
        [self](const auto&, const std::string& message) {
            Ostrel::Logging::OstrelLogger::Warning("LobbyManager - the lobby theme did not load: " + message);
            if (auto* lobby = self.Get()) lobby->OnThemesFail(message);
        });
}

void LobbyManager::OnHomeButtonClicked(const Ostrel::Events::IEvent&) {}
void LobbyManager::OnBackButtonClicked(const Ostrel::Events::IEvent&) {}
void LobbyManager::OnReturnToLobby(const Ostrel::Events::IEvent&) {}
void LobbyManager::OnGameLoad(const Ostrel::Events::IEvent&) {
    StopLobbySounds();
    Ostrel::Events::EventDispatcher::TriggerEvent(ToggleBlockInteraction(true, "OnGameLoad"));
    if (bottomBarManager) bottomBarManager->HideBottomBar();
}
void LobbyManager::OnTriggerOpenStore(const Ostrel::Events::IEvent&) {}
void LobbyManager::OnGameLoaded(const Ostrel::Events::IEvent&) {
    Ostrel::Events::EventDispatcher::TriggerEvent(ToggleBlockInteraction(false, "OnGameLoaded"));
}
void LobbyManager::OnChallengeProcessed(const Ostrel::Events::IEvent&) {}

void LobbyManager::ResetLoyalty() {}
void LobbyManager::RetryAssetBundleDownload() {
    if (auto* catalogue = GameDataManager::Instance()) catalogue->RetryAssetBundleDownload();
}
void LobbyManager::UnhideBottomBar() {
    if (bottomBarManager) bottomBarManager->UnhideBottomBar();
}

void LobbyManager::ScrimLobbyBars(bool scrimOn) {
    if (bottomBarManager) bottomBarManager->ScrimBottomBar(scrimOn);
    if (topBarManager) topBarManager->ScrimTopBar(scrimOn);
}
