// The controller's side of the lobby tutorial: the download of its art once the configuration is
// known, whether this player has seen it, and opening it with the manager's art.
#include "app/App.h"
#include "app/UserDataKeys.h"
#include "framework/logging/OstrelLogger.h"
#include "lobby/LobbyManager.h"
#include "lobby/tutorial/LobbyFTUEDialog.h"
#include "lobby/tutorial/LobbyFTUEManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "server/api/KeyValueStoreAPI.h"
#include "ui/dialogs/PopupManager.h"

using Morrowgate::KestroCasino::DialogName;
using Morrowgate::KestroCasino::PopupManager;
using Morrowgate::KestroCasino::UserDataKeys;
using Ostrel::Logging::OstrelLogger;
using KeyValueStore = Ostrel::GameHub::GameService::KeyValueStoreAPI;

void LobbyManager::StartTutorialBundleDownload(const std::string& version) {
    auto* manager = LobbyFTUEManager::Instance();
    // The gate waits for the tutorial's art: without a manager on the scene, one is made here.
    if (!manager) manager = Object().AddComponent<LobbyFTUEManager>();
    manager->GetFTUEAssets(version);
}

LobbyManager::TutorialStatus LobbyManager::GetTutorialStatus() const {
    if (!app || !app->IsUserDataLoaded()) return TutorialStatus::Waiting;
    return KeyValueStore::UserDataDict.count(UserDataKeys::TUTORIAL) ? TutorialStatus::Done : TutorialStatus::Needed;
}

bool LobbyManager::IsTutorialArtPresent() const {
    auto* manager = LobbyFTUEManager::Instance();
    return manager && manager->HasTutorialArt();
}

bool LobbyManager::IsTutorialShowing() const {
    // A queued copy is not among the popup manager's open dialogs, so the one made here is kept.
    if (auto* dialog = tutorialDialog_.Get(); dialog && !dialog->IsDestroying()) return true;
    auto* popups = PopupManager::Instance();
    return popups && popups->GetActiveDialog(DialogName::LOBBY_FTUE) != nullptr;
}

bool LobbyManager::OpenLobbyTutorial(std::function<void()> onClose) {
    auto* manager = LobbyFTUEManager::Instance();
    auto* popups = PopupManager::Instance();
    if (!manager || !manager->HasTutorialArt() || !popups || IsTutorialShowing()) return false;
    auto data = std::make_shared<LobbyFTUEDialogData>();
    data->pages = manager->GetLobbyFTUEPages();
    data->materials = manager->GetLobbyFTUEMaterials();
    data->skeletonDataAssets = manager->GetLobbyFTUESkeletonData();
    auto* dialog = popups->CreatePopup(DialogName::LOBBY_FTUE, {.data = data, .onClose = std::move(onClose)});
    tutorialDialog_ = dialog;
    return dialog != nullptr;
}

Platform::Routine LobbyManager::CheckTutorialStatus(std::function<void()> afterTutorial) {
    const double deadline = Owner().RealTimeSinceStart() + tutorialDataWaitSeconds;
    while (GetTutorialStatus() == TutorialStatus::Waiting && Owner().RealTimeSinceStart() < deadline)
        co_await Platform::Wait::NextFrame();
    // Another check's tutorial is up: what comes after this one follows its end, not over it.
    if (IsTutorialShowing()) {
        while (IsTutorialShowing()) co_await Platform::Wait::NextFrame();
        if (afterTutorial) afterTutorial();
        co_return;
    }
    const auto status = GetTutorialStatus();
    if (status == TutorialStatus::Waiting)
        OstrelLogger::Warning("LobbyManager - the player's data did not arrive in time; no tutorial is offered");
    if (status == TutorialStatus::Needed && IsTutorialArtPresent() && OpenLobbyTutorial(afterTutorial)) co_return;
    if (afterTutorial) afterTutorial();
}
