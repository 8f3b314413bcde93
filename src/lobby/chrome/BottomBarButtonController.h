#pragma once
// The bottom bar's buy button: its look follows the store's sale status, a press plays the
// look's depress animation, and a tap opens the store once the purchase flow is ready.
// Main thread only: the sale-status listener, the click and the pointer press.
#include <string>

#include "framework/events/IEvent.h"
#include "platform/engine/Component.h"
#include "platform/ui/Listeners.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/SkeletonData.h"

namespace Platform::UI {
class Button;
class SkeletonAnimation;
} // namespace Platform::UI

class BottomBarButtonController : public Platform::Component, public Platform::UI::PointerPressHandler {
public:
    static constexpr const char* BUY_DEPRESS = "Buy-Depress";
    static constexpr const char* SALE_DEPRESS = "Sale-Depress";
    static constexpr const char* BUY_IDLE = "Buy-Idle";
    static constexpr const char* SALE_IDLE = "Sale-Idle";

    Platform::UI::Button* button = nullptr;
    Platform::UI::SkeletonAnimation* buttonGraphic = nullptr;
    Platform::UI::SkeletonDataPtr normalBuyButton;
    Platform::UI::SkeletonDataPtr saleBuyButton;
    std::string buyButtonMaterial;
    std::string saleButtonMaterial;
    bool isSale = false;

    // SET_SALE_STATUS.
    void UpdateArtAssets(const Ostrel::Events::IEvent& event);
    void OnStoreButtonClicked();
    void OnPointerDown(const Platform::UI::PointerEventData& data) override;
    void OnPointerUp(const Platform::UI::PointerEventData&) override {}

protected:
    void OnSceneStart() override;
    void OnDestroyed() override;

private:
    const char* DepressName() const { return isSale ? SALE_DEPRESS : BUY_DEPRESS; }
    const char* IdleName() const { return isSale ? SALE_IDLE : BUY_IDLE; }

    Platform::UI::ListenerId clickListener_ = 0;
    bool listening_ = false;
};
