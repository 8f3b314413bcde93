#pragma once
// The analytics fan-out: creates the providers a filter names (in the registry's order, not the
// filter's) and passes each call on, unchanged, to those of them its own filter names. Keys are
// compared exactly. An error raised by a provider reaches the caller, and the providers after it
// are not called. Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/IAnalytics.h"
#include "framework/core/Config.h"

namespace Ostrel::Analytics {

class AnalyticsManager {
public:
    // Registry keys in order: "quillmereanalytics", "Kochava", "adjust", "swrve", "leanplum".
    static const std::vector<std::string>& ProviderKeys();

    // Throws NotSupportedException naming the class when the filter (or its absence) selects a
    // key whose provider is not in this build ("Kochava", "swrve").
    static std::unique_ptr<AnalyticsManager> Create(const Ostrel::Core::Config& config,
                                                    const ProviderFilter& providerFilter);

    const std::vector<std::unique_ptr<IAnalytics>>& ProviderList() const { return providerList_; }

    void SendEvent(const std::string& eventName, const std::string& paramA, const std::string& paramB,
                   const std::string& paramC, const CustomData* customData, const ProviderFilter& providerFilter);
    void SendEvent(const std::string& eventName, const CustomData* customData, const ProviderFilter& providerFilter);
    void SendEvent(const std::string& eventName, const ProviderFilter& providerFilter);
    void SendVirtualEconomyEvent(const std::string& itemName, const std::string& currency, int cost, int quantity,
                                 const ProviderFilter& providerFilter);
    void SendVirtualEconomyEvent(const std::string& itemName, const std::string& currency, double cost, int quantity,
                                 const ProviderFilter& providerFilter);
    void SendCurrencyGivenEvent(const std::string& currency, int amount, const ProviderFilter& providerFilter);
    void SendCurrencyGivenEvent(const std::string& currency, double amount, const ProviderFilter& providerFilter);
    void SendInAppPurchaseEvent(int quantity, const std::string& productId, float cost,
                                const std::string& localCurrency, const RewardedItems* rewardedItems,
                                const PurchaseReceiptInfo* receiptInfo, const ProviderFilter& providerFilter,
                                const std::optional<std::string>& adjustToken = std::nullopt);
    void ConfigureProviderValue(const std::string& value, const ProviderFilter& providerFilter);

private:
    AnalyticsManager() = default;

    template <class Call>
    void ForSelected(const ProviderFilter& providerFilter, Call call);

    std::vector<std::unique_ptr<IAnalytics>> providerList_;
};

} // namespace Ostrel::Analytics
