/*
 * Shows and hides the bottom bar and its parts by switching their objects on and off; a part left
 * null is skipped.
 */
#include "lobby/chrome/BottomBarManager.h"

#include "platform/engine/GameObject.h"

namespace {

void SetActive(Platform::GameObject* object, bool active) {
    if (object) object->SetActive(active);
}

} // namespace

void BottomBarManager::HideBottomBar() { Object().SetActive(false); }

void BottomBarManager::UnhideBottomBar() { Object().SetActive(true); }

void BottomBarManager::ScrimBottomBar(bool scrimOn) {
    SetActive(scrim, scrimOn);
    SetActive(buyButtonObject, !scrimOn);
    SetActive(secondaryBonusObject, !scrimOn);
    SetActive(vipButtonObject, !scrimOn);
    SetActive(vaultButtonObject, !scrimOn);
}

// The lobby scene puts both buttons in the same place, so one goes off as the other comes on.
void BottomBarManager::SetBottomSaleButton(bool isSale) {
    SetActive(saleButtonObject, isSale);
    SetActive(buyButtonObject, !isSale);
}
