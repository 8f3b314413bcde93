#pragma once
// One analytics service behind the fan-out. Providers are called on the main thread only.
#include <optional>
#include <string>
#include <vector>

#include "analytics/PurchaseReceiptInfo.h"
#include "analytics/RewardedItems.h"
#include "framework/core/OrderedMap.h"

namespace Ostrel::Analytics {

// An event's extra data, in the order it was given.
using CustomData = Ostrel::Core::OrderedMap<std::string, std::string>;
// Provider keys a call is meant for; none: every provider.
using ProviderFilter = std::optional<std::vector<std::string>>;

class IAnalytics {
public:
    virtual ~IAnalytics() = default;

    // The provider's key: "adjust", "leanplum", "quillmereanalytics".
    virtual std::string ProviderName() const = 0;
    virtual void SetDataKey(const std::string& value) = 0;
    // customData may be null.
    virtual void SendEvent(const std::string& eventName, const std::string& paramA, const std::string& paramB,
                           const std::string& paramC, const CustomData* customData) = 0;
    virtual void SendVirtualEconomyEvent(const std::string& itemName, const std::string& currency, int cost,
                                         int quantity) = 0;
    virtual void SendVirtualEconomyEvent(const std::string& itemName, const std::string& currency, double cost,
                                         int quantity) = 0;
    virtual void SendCurrencyGivenEvent(const std::string& currency, int amount) = 0;
    virtual void SendCurrencyGivenEvent(const std::string& currency, double amount) = 0;
    // rewardedItems and receiptInfo may be null; so may adjustToken be absent.
    virtual void SendInAppPurchaseEvent(int quantity, const std::string& productId, float cost,
                                        const std::string& localCurrency, const RewardedItems* rewardedItems,
                                        const PurchaseReceiptInfo* receiptInfo,
                                        const std::optional<std::string>& adjustToken) = 0;
};

} // namespace Ostrel::Analytics
