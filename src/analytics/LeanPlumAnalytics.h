#pragma once
// The marketing analytics provider ("leanplum"): events with their three parameters as "se1" to
// "se3" plus the custom data, currency spend and add events, and purchases with their receipt.
// Main thread only.
#include "analytics/IAnalytics.h"
#include "framework/core/Config.h"

namespace Ostrel::Plugins {

class LeanPlumAnalytics : public Ostrel::Analytics::IAnalytics {
public:
    static constexpr const char* CURRENCY_SPEND = "currency_spend";
    static constexpr const char* CURRENCY_ADD = "currency_add";

    explicit LeanPlumAnalytics(const Ostrel::Core::Config&) {}

    std::string ProviderName() const override { return "leanplum"; }
    void SetDataKey(const std::string&) override {}
    void SendEvent(const std::string& eventName, const std::string& paramA, const std::string& paramB,
                   const std::string& paramC, const Ostrel::Analytics::CustomData* customData) override;
    void SendVirtualEconomyEvent(const std::string& itemName, const std::string& currency, int cost,
                                 int quantity) override;
    void SendVirtualEconomyEvent(const std::string& itemName, const std::string& currency, double cost,
                                 int quantity) override;
    void SendCurrencyGivenEvent(const std::string& currency, int amount) override;
    void SendCurrencyGivenEvent(const std::string& currency, double amount) override;
    void SendInAppPurchaseEvent(int quantity, const std::string& productId, float cost,
                                const std::string& localCurrency,
                                const Ostrel::Analytics::RewardedItems* rewardedItems,
                                const Ostrel::Analytics::PurchaseReceiptInfo* receiptInfo,
                                const std::optional<std::string>& adjustToken) override;
};

} // namespace Ostrel::Plugins
