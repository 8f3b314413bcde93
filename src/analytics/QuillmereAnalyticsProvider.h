#pragma once
// The publisher analytics provider ("quillmereanalytics"): logs through the publisher plug-in
// made at boot, found when this provider is created. Without the plug-in every call is dropped
// with the plug-in's not-initialised error. Main thread only.
#include "analytics/IAnalytics.h"
#include "analytics/QuillmereAnalyticsPlugin.h"
#include "framework/core/Config.h"
#include "platform/engine/Weak.h"

namespace Ostrel::Plugins {

class QuillmereAnalyticsProvider : public Ostrel::Analytics::IAnalytics {
public:
    explicit QuillmereAnalyticsProvider(const Ostrel::Core::Config& config);

    std::string ProviderName() const override { return "quillmereanalytics"; }
    void SetDataKey(const std::string& value) override;
    void SendEvent(const std::string& eventName, const std::string& paramA, const std::string& paramB,
                   const std::string& paramC, const Ostrel::Analytics::CustomData* customData) override;
    void SendVirtualEconomyEvent(const std::string& itemName, const std::string& currency, int cost,
                                 int quantity) override;
    void SendVirtualEconomyEvent(const std::string& itemName, const std::string& currency, double cost,
                                 int quantity) override;
    void SendCurrencyGivenEvent(const std::string& currency, int amount) override;
    void SendCurrencyGivenEvent(const std::string& currency, double amount) override;
    // The purchase time is the whole seconds since 1970 of the engine clock's now.
    void SendInAppPurchaseEvent(int quantity, const std::string& productId, float cost,
                                const std::string& localCurrency,
                                const Ostrel::Analytics::RewardedItems* rewardedItems,
                                const Ostrel::Analytics::PurchaseReceiptInfo* receiptInfo,
                                const std::optional<std::string>& adjustToken) override;

    QuillmereAnalyticsPlugin* Plugin() const { return qmaPlugin.Get(); }

private:
    Platform::Weak<QuillmereAnalyticsPlugin> qmaPlugin;
};

} // namespace Ostrel::Plugins
