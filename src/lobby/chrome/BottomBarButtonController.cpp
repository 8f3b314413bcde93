/*
 * Drives one button from two inputs that share the isSale flag: sale-status events set it and swap
 * art, material and idle animation, while presses and taps read it to pick the animation to play.
 * A tap first answers with its animation, then opens the store and reports the click only if the
 * purchase flow is ready. The listeners are added when the scene starts and taken off on
 * destruction.
 */
#include "lobby/chrome/BottomBarButtonController.h"

#include <memory>

#include "analytics/BrindelAnalyticsManager.h"
#include "events/store/ToggleSaleEvent.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"
#include "lobby/chrome/ChromeAnimation.h"
#include "lobby/chrome/PurchaseManagerLink.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/SkeletonAnimation.h"
#include "ui/dialogs/StoreDialogData.h"
#include "ui/profile/ProfileLinks.h"

using Morrowgate::KestroCasino::BrindelEventType;
using Morrowgate::KestroCasino::PurchaseManagerLink;
using Morrowgate::KestroCasino::StoreManagerLink;
using Morrowgate::KestroCasino::ToggleSaleEvent;
using Ostrel::Events::Callback;
using Ostrel::Events::EventDispatcher;

void BottomBarButtonController::OnSceneStart() {
    EventDispatcher::AddListener(ToString(BrindelEventType::SET_SALE_STATUS),
                                 Callback(this, &BottomBarButtonController::UpdateArtAssets));
    listening_ = true;
    if (button) clickListener_ = button->AddListener([this] { OnStoreButtonClicked(); });
}

void BottomBarButtonController::OnDestroyed() {
    if (listening_)
        EventDispatcher::RemoveListener(ToString(BrindelEventType::SET_SALE_STATUS),
                                        Callback(this, &BottomBarButtonController::UpdateArtAssets));
    listening_ = false;
    if (button && clickListener_) button->RemoveListener(clickListener_);
    clickListener_ = 0;
}

void BottomBarButtonController::UpdateArtAssets(const Ostrel::Events::IEvent& event) {
    const auto* sale = dynamic_cast<const ToggleSaleEvent*>(&event);
    if (!sale) return;
    // Kept even without a graphic, and set before the lines below, since IdleName() and the choice
    // of art read it.
    isSale = sale->isSale;
    if (!buttonGraphic) return;
    // The art goes in before the Has check, which looks the idle name up in the figure's current
    // skeletonData.
    buttonGraphic->skeletonData = isSale ? saleBuyButton : normalBuyButton;
    buttonGraphic->material = isSale ? saleButtonMaterial : buyButtonMaterial;
    // The fresh state starts on the new look's idle, never on the old look's.
    buttonGraphic->startingAnimation = ChromeAnimation::Has(buttonGraphic, IdleName()) ? IdleName() : "";
    buttonGraphic->startingLoop = true;
    buttonGraphic->Initialize(true);
    ChromeAnimation::Play(buttonGraphic, IdleName(), true);
}

void BottomBarButtonController::OnStoreButtonClicked() {
    // The idle that follows is the look of the tap's moment, even when a sale ends meanwhile.
    const std::string idle = IdleName();
    if (auto entry = ChromeAnimation::Play(buttonGraphic, DepressName(), false)) {
        // The completion runs later, when the figure may be gone: the weak handle then gives null,
        // which Play turns into a no-op.
        Platform::Weak<Platform::UI::SkeletonAnimation> graphic(buttonGraphic);
        entry->Complete.Add([graphic, idle](Platform::UI::TrackEntry&) { ChromeAnimation::Play(graphic.Get(), idle, true); });
    } else {
        ChromeAnimation::Play(buttonGraphic, idle, true);
    }
    auto* purchases = PurchaseManagerLink::Current();
    // The tap's animation has been started by now, so a tap before the purchase flow is ready
    // still gets a visible answer, but neither store nor analytics event.
    if (!purchases || !purchases->purchaseManagerInitialized()) return;
    auto data = std::make_shared<StoreDialogData>();
    data->BiSource = "bottom_buy_button";
    data->se3 = "store";
    if (auto* store = StoreManagerLink::Current())
        store->OpenStore(std::move(data));
    else
        Ostrel::Logging::OstrelLogger::Warning(Object().Name() + " - no store to open");
    // Reached with or without a store, so the click is also reported when nothing could be opened.
    if (auto* analytics = Morrowgate::KestroCasino::Analytics::BrindelAnalyticsManager::Instance())
        analytics->DispatchUIActionEvent("bottom_buy_button", "click", "-");
}

void BottomBarButtonController::OnPointerDown(const Platform::UI::PointerEventData&) {
    ChromeAnimation::Play(buttonGraphic, DepressName(), false);
}
