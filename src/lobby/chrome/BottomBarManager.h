#pragma once
// The lobby's bottom bar: hidden while a game runs, dimmed by its scrim while the VIP dialog
// sets itself up, and its buy button swapped for the sale button on request. Main thread only.
#include "platform/engine/Component.h"

namespace Platform {
class GameObject;
}
namespace Platform::UI {
class Button;
}

class BottomBarManager : public Platform::Component {
public:
    Platform::GameObject* buyButtonObject = nullptr;
    Platform::UI::Button* buyButton = nullptr;
    Platform::GameObject* saleButtonObject = nullptr;
    Platform::UI::Button* saleButton = nullptr;
    Platform::GameObject* secondaryBonusObject = nullptr;
    Platform::GameObject* vipButtonObject = nullptr;
    Platform::GameObject* vaultButtonObject = nullptr;
    Platform::GameObject* scrim = nullptr;

    void HideBottomBar();
    void UnhideBottomBar();
    void ScrimBottomBar(bool scrimOn);
    void SetBottomSaleButton(bool isSale);
};
