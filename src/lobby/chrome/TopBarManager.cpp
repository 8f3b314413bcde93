/*
 * Activates or deactivates the scrim object, if one is set.
 */
#include "lobby/chrome/TopBarManager.h"

#include "platform/engine/GameObject.h"

void TopBarManager::ScrimTopBar(bool scrimOn) {
    if (scrim) scrim->SetActive(scrimOn);
}
