#pragma once
// The attribution provider ("adjust"): an event's name is its attribution event token and its
// custom data become callback parameters; a purchase is tracked as revenue under the caller's
// token or the configured revenue token. The rest only logs a warning. Main thread only.
#include "analytics/IAnalytics.h"
#include "framework/core/Config.h"

namespace Ostrel::Plugins {

class AdjustAnalytics : public Ostrel::Analytics::IAnalytics {
public:
    explicit AdjustAnalytics(const Ostrel::Core::Config& config) : config_(config) {}

    std::string ProviderName() const override { return "adjust"; }
    void SetDataKey(const std::string& value) override;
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

private:
    Ostrel::Core::Config config_;
};

} // namespace Ostrel::Plugins
