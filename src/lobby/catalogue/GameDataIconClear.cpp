/*
 * Empties the sprite records, so lookups by game id find nothing.
 */
#include "lobby/catalogue/GameDataManager.h"

void GameDataManager::ClearMachineIconsBundles() { newMachineIcons.clear(); }
