/*
 * Fills the sale button from an offer fetched from the store service and turns a tap into a
 * purchase request. Init starts the request; the answer goes through OnSaleAnswer either to
 * SetButton, which sets prices, tap, hostess and artwork, or to RemoveSale, which announces the
 * removal and destroys the button. A failed request also ends in RemoveSale. The SKU kept from the
 * answer links the offer to the later purchase.
 */
#include "lobby/navigator/NavGridButtonSale.h"

#include "app/App.h"
#include "events/lobby/RemoveSaleNavButton.h"
#include "framework/core/AppInfo.h"
#include "framework/events/EventDispatcher.h"
#include "framework/logging/OstrelLogger.h"
#include "lobby/navigator/PersistentHostessLink.h"
#include "lobby/navigator/SalePrices.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SkeletonAnimation.h"
#include "platform/ui/Text.h"
#include "server/api/StoreAPI.h"
#include "store/NonstoreItemPurchase.h"
#include "store/PackageIndex.h"

namespace Morrowgate::KestroCasino {

using Ostrel::Logging::OstrelLogger;

void NavGridButtonSale::Init(const NavigationButton& navButton) {
    NavGridButton::Init(navButton);
    if (navButton.comingSoon) {
        if (animatedText) animatedText->color = disabledColor;
        if (hostess) hostess->SetShown(false);
    }
    // Runs for coming-soon buttons too: they still show the offer's prices and artwork, and still
    // disappear when there is no offer.
    LoadPersistentSale();
}

void NavGridButtonSale::LoadPersistentSale() {
    auto* app = App::Instance();
    // Without an app, user or service no request is sent, and the button stays as the template
    // made it; RemoveSale is not called.
    if (!app || !app->UserInfo()) return;
    auto* service = app->GameService();
    if (!service) return;
    Ostrel::GameHub::GameService::StoreAPI::StoreListRequest request;
    const auto& id = app->UserInfo()->ID;
    // A missing or empty ID is sent as the literal text "null", so the field is never empty.
    request.UserId = id && !id->empty() ? *id : std::string("null");
    request.Store = Ostrel::Core::AppInfo::IsAmazonPlatform() ? "Amz" : "Android";
    // The answer can arrive after the row has dropped this button; the callbacks then find no
    // target and leave it alone.
    Platform::Weak<NavGridButtonSale> self(this);
    service->Store->PersistentSale(
        request,
        [self](const auto&, const std::optional<PersistentSaleResponse>& reply) {
            if (auto* sale = self.Get()) sale->OnSaleAnswer(reply);
        },
        [self](const auto&, const std::string& message) {
            OstrelLogger::Warning("NavGridButtonSale - no persistent sale: {0}", message);
            if (auto* sale = self.Get()) sale->RemoveSale();
        });
}

void NavGridButtonSale::OnSaleAnswer(const std::optional<PersistentSaleResponse>& reply) {
    // The Id decides whether there is an offer: a reply without one, or with an empty one, is
    // treated like no reply.
    if (reply && reply->Id && !reply->Id->empty())
        SetButton(*reply);
    else
        RemoveSale();
}

void NavGridButtonSale::RemoveSale() {
    // The event goes out before Destroy, so its listeners run before the button is told to go.
    Ostrel::Events::EventDispatcher::TriggerEvent(RemoveSaleNavButton());
    Object().Destroy();
}

void NavGridButtonSale::SetButton(const PersistentSaleResponse& reply) {
    if (creditsAmountText) creditsAmountText->SetText(SalePrices::Credits(reply.Coins));
    if (originalPrice) originalPrice->SetText(SalePrices::Dollars(reply.OriginalPrice));
    if (savingPercentage) savingPercentage->SetText(SalePrices::Saving(reply.OriginalPrice, reply.Price));
    if (priceText) priceText->SetText(SalePrices::Dollars(reply.Price));
    activeSaleSku = reply.Sku.value_or("");
    activeSaleName = reply.Name.value_or("");
    // Goes by the visible coming-soon picture, not the server's flag: a template without that
    // picture gets the tap and hostess either way.
    if (!ComingSoonShown()) {
        if (button) {
            Platform::Weak<NavGridButtonSale> self(this);
            button->AddListener([self] {
                // The SKU is read from the member at the tap, so the tap buys the offer stored
                // last.
                if (auto* sale = self.Get()) sale->BuyButtonClicked(sale->activeSaleSku);
            });
        }
        if (hostess) hostess->StartAnimations(reply.Title);
    }
    SetTitleArtwork(reply.Title);
}

// Picks the art and the matching text animation. Title 3, for example, gives the limitedTime art
// and "Idle-Text-LimitedTimeSale"; a title outside 1 to 5 returns early and leaves the template's
// artwork in place.
void NavGridButtonSale::SetTitleArtwork(int32_t title) {
    Platform::UI::SkeletonDataPtr data;
    const char* idle = nullptr;
    switch (title) {
    case PersistentSaleTypes::NEW_PLAYER: data = newPlayerSale; idle = IDLE_NEWPLAYER; break;
    case PersistentSaleTypes::SPECIAL_DEAL: data = specialDeal; idle = IDLE_SPECIALDEAL; break;
    case PersistentSaleTypes::LIMITED_TIME: data = limitedTime; idle = IDLE_LIMITED; break;
    case PersistentSaleTypes::NEW_RELEASE: data = newReleaseSale; idle = IDLE_NEWRELEASE; break;
    case PersistentSaleTypes::BIG_DEAL: data = theBigDeal; idle = IDLE_BIGDEAL; break;
    default: return;
    }
    if (currentSkeletonAsset) {
        currentSkeletonAsset->skeletonData = data;
        // Art and skin are set before Initialize, which clears the skin name again if the new art
        // has no "default" skin.
        currentSkeletonAsset->initialSkinName = "default";
        Initialize(currentSkeletonAsset);
    }
    Play(animatedText, idle, true);
    // A coming-soon button keeps the offer's artwork but not its motion. The clearing must follow
    // Play, which has just put the idle animation on track 0.
    if (ComingSoonShown()) {
        if (currentSkeletonAsset) currentSkeletonAsset->State().ClearTrack(0);
        if (animatedText) animatedText->State().ClearTrack(0);
    }
}

void NavGridButtonSale::BuyButtonClicked(const std::string& sku) {
    auto package = PackageIndex::GetPackageFromSKU(sku);
    // A SKU the index does not know, including the empty one stored when the offer had none, is
    // looked up the same way, and without a package the tap ends here with a warning.
    if (!package) {
        OstrelLogger::Warning("NavGridButtonSale - no store package with the sale's SKU {0}; nothing is bought", sku);
        return;
    }
    Ostrel::Events::EventDispatcher::TriggerEvent(NonstoreItemPurchase(*package, ChipsSkin::ChipsPurple, true));
}

std::string NavGridButtonSale::Describe() const {
    std::string text = "sale button";
    if (!activeSaleSku.empty()) text += " " + activeSaleSku;
    return text;
}

} // namespace Morrowgate::KestroCasino
