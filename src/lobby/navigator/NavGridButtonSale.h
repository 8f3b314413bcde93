#pragma once
// The persistent-sale button of the main row: asks the server for the player's persistent sale
// offer, shows its prices, title artwork and hostess, and a tap buys the offer's package at once
// (NONSTORE_ITEM_PURCHASE). Without an offer the sale column leaves the row and the button goes.
// Main thread only; the offer's answer arrives on the main thread.
#include <cstdint>
#include <optional>
#include <string>

#include "lobby/navigator/NavGridButton.h"
#include "platform/ui/SkeletonData.h"
#include "server/api/StoreRecords.h"

namespace Platform::UI {
class Text;
}

namespace Morrowgate::KestroCasino {

class PersistentHostessLink;

// The persistent sale's kinds, as the offer's Title names them.
namespace PersistentSaleTypes {
inline constexpr int32_t NEW_PLAYER = 1;
inline constexpr int32_t SPECIAL_DEAL = 2;
inline constexpr int32_t LIMITED_TIME = 3;
inline constexpr int32_t NEW_RELEASE = 4;
inline constexpr int32_t BIG_DEAL = 5;
} // namespace PersistentSaleTypes

class NavGridButtonSale : public NavGridButton {
public:
    using PersistentSaleResponse = Ostrel::GameHub::GameService::StoreAPI::PersistentSaleResponse;

    static constexpr const char* IDLE_NEWPLAYER = "Idle-Text-NewPlayerSale";
    static constexpr const char* IDLE_SPECIALDEAL = "Idle-Text-SpecialDeal";
    static constexpr const char* IDLE_LIMITED = "Idle-Text-LimitedTimeSale";
    static constexpr const char* IDLE_NEWRELEASE = "Idle-Text-NewReleaseSale";
    static constexpr const char* IDLE_BIGDEAL = "Idle-Text-TheBigDeal";

    // Set with the template.
    Platform::UI::SkeletonAnimation* currentSkeletonAsset = nullptr;
    Platform::UI::SkeletonAnimation* animatedText = nullptr;
    PersistentHostessLink* hostess = nullptr;
    Platform::UI::SkeletonDataPtr newPlayerSale;
    Platform::UI::SkeletonDataPtr specialDeal;
    Platform::UI::SkeletonDataPtr limitedTime;
    Platform::UI::SkeletonDataPtr newReleaseSale;
    Platform::UI::SkeletonDataPtr theBigDeal;
    Platform::UI::Text* priceText = nullptr;
    Platform::UI::Text* creditsAmountText = nullptr;
    Platform::UI::Text* originalPrice = nullptr;
    Platform::UI::Text* savingPercentage = nullptr;

    std::string activeSaleSku;
    std::string activeSaleName;

    void Init(const NavigationButton& navButton) override;
    void LoadPersistentSale();
    void SetButton(const PersistentSaleResponse& reply);
    // Buys the package of that SKU; an unknown package buys nothing.
    void BuyButtonClicked(const std::string& sku);

    std::string Describe() const override;

private:
    void OnSaleAnswer(const std::optional<PersistentSaleResponse>& reply);
    void RemoveSale();
    void SetTitleArtwork(int32_t title);
};

} // namespace Morrowgate::KestroCasino
