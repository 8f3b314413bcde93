#include "events/lobby/MainLobbyMachineIconsLoaded.h"
#include "framework/events/EventDispatcher.h"
#include "lobby/catalogue/GameDataManager.h"

using Morrowgate::KestroCasino::MainLobbyMachineIconsLoaded;
using Ostrel::Events::EventDispatcher;

// Until the staged downloads land, the main row's stage ends at once.
void GameDataManager::DownloadGameBundlesByName(const std::vector<std::string>&) {
    EventDispatcher::TriggerEvent(MainLobbyMachineIconsLoaded(true));
}

void GameDataManager::ClearMachineIconsBundles() {
    newMachineIcons.clear();
}
