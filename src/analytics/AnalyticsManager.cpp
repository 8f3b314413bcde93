/*
 * Everything rests on one constant table that pairs each provider key with a factory. Create walks
 * it once to build the providers, and every later call goes through ForSelected, which walks the
 * built list. The same filter test serves both steps, but against different names: the table's key
 * when building, the provider's own ProviderName when sending.
 */
#include "analytics/AnalyticsManager.h"

#include <algorithm>
#include <array>

#include "analytics/AdjustAnalytics.h"
#include "analytics/LeanPlumAnalytics.h"
#include "analytics/QuillmereAnalyticsProvider.h"
#include "framework/exceptions/Exceptions.h"

namespace Ostrel::Analytics {
namespace {

using Factory = std::unique_ptr<IAnalytics> (*)(const Core::Config&);

// Each instantiation is a plain function of the Factory type, which lets the table hold
// constructors of different classes as pointers.
template <class T>
std::unique_ptr<IAnalytics> Make(const Core::Config& config) {
    return std::make_unique<T>(config);
}

// className serves only the error text in Create.
struct Entry {
    const char* key;
    const char* className;
    Factory factory; // null: no such class in this build
};

// The order here is the order of creation and so of every later call. Entries without a factory
// stay listed, so ProviderKeys still returns their keys.
const std::array<Entry, 5> kProviders{{
    {"quillmereanalytics", "Ostrel.Plugins.QuillmereAnalyticsProvider", &Make<Plugins::QuillmereAnalyticsProvider>},
    {"Kochava", "Ostrel.Plugins.KochavaAnalytics", nullptr},
    {"adjust", "Ostrel.Plugins.AdjustAnalytics", &Make<Plugins::AdjustAnalytics>},
    {"swrve", "Ostrel.Plugins.SwrveAnalytics", nullptr},
    {"leanplum", "Ostrel.Plugins.LeanPlumAnalytics", &Make<Plugins::LeanPlumAnalytics>},
}};

// An absent filter selects everything, while a present but empty one selects nothing.
bool Names(const ProviderFilter& filter, const std::string& key) {
    return !filter || std::find(filter->begin(), filter->end(), key) != filter->end();
}

} // namespace

const std::vector<std::string>& AnalyticsManager::ProviderKeys() {
    // Built on the first call and kept until exit, so the returned reference stays valid.
    static const std::vector<std::string> keys = [] {
        std::vector<std::string> k;
        for (const auto& entry : kProviders) k.emplace_back(entry.key);
        return k;
    }();
    return keys;
}

std::unique_ptr<AnalyticsManager> AnalyticsManager::Create(const Core::Config& config,
                                                           const ProviderFilter& providerFilter) {
    // Plain new because the constructor is private and std::make_unique could not reach it.
    std::unique_ptr<AnalyticsManager> manager(new AnalyticsManager());
    for (const auto& entry : kProviders) {
        if (!Names(providerFilter, entry.key)) continue;
        // Thrown in the middle of the walk: with no filter the first provider is already built
        // when "Kochava" throws, and the manager destroys it on the way out. A filter of
        // "leanplum" and "adjust" builds both, adjust first.
        if (!entry.factory)
            throw Exceptions::NotSupportedException(std::string("Analytics provider class ") + entry.className +
                                                    " does not exist");
        manager->providerList_.push_back(entry.factory(config));
    }
    return manager;
}

// A filter key that matches no built provider is skipped silently. The call runs before this
// returns, which is why the lambdas below can capture their arguments by reference.
template <class Call>
void AnalyticsManager::ForSelected(const ProviderFilter& providerFilter, Call call) {
    for (const auto& provider : providerList_)
        if (Names(providerFilter, provider->ProviderName())) call(*provider);
}

void AnalyticsManager::SendEvent(const std::string& eventName, const std::string& paramA, const std::string& paramB,
                                 const std::string& paramC, const CustomData* customData,
                                 const ProviderFilter& providerFilter) {
    ForSelected(providerFilter, [&](IAnalytics& p) { p.SendEvent(eventName, paramA, paramB, paramC, customData); });
}

// The shorter forms end in the full one with empty parameters, so providers see a single SendEvent
// signature.
void AnalyticsManager::SendEvent(const std::string& eventName, const CustomData* customData,
                                 const ProviderFilter& providerFilter) {
    SendEvent(eventName, "", "", "", customData, providerFilter);
}

void AnalyticsManager::SendEvent(const std::string& eventName, const ProviderFilter& providerFilter) {
    SendEvent(eventName, "", "", "", nullptr, providerFilter);
}

void AnalyticsManager::SendVirtualEconomyEvent(const std::string& itemName, const std::string& currency, int cost,
                                               int quantity, const ProviderFilter& providerFilter) {
    ForSelected(providerFilter, [&](IAnalytics& p) { p.SendVirtualEconomyEvent(itemName, currency, cost, quantity); });
}

// A separate overload so that whole amounts reach the providers as int and fractional ones as
// double. A float argument is promoted and lands here.
void AnalyticsManager::SendVirtualEconomyEvent(const std::string& itemName, const std::string& currency, double cost,
                                               int quantity, const ProviderFilter& providerFilter) {
    ForSelected(providerFilter, [&](IAnalytics& p) { p.SendVirtualEconomyEvent(itemName, currency, cost, quantity); });
}

void AnalyticsManager::SendCurrencyGivenEvent(const std::string& currency, int amount,
                                              const ProviderFilter& providerFilter) {
    ForSelected(providerFilter, [&](IAnalytics& p) { p.SendCurrencyGivenEvent(currency, amount); });
}

void AnalyticsManager::SendCurrencyGivenEvent(const std::string& currency, double amount,
                                              const ProviderFilter& providerFilter) {
    ForSelected(providerFilter, [&](IAnalytics& p) { p.SendCurrencyGivenEvent(currency, amount); });
}

void AnalyticsManager::SendInAppPurchaseEvent(int quantity, const std::string& productId, float cost,
                                              const std::string& localCurrency, const RewardedItems* rewardedItems,
                                              const PurchaseReceiptInfo* receiptInfo,
                                              const ProviderFilter& providerFilter,
                                              const std::optional<std::string>& adjustToken) {
    ForSelected(providerFilter, [&](IAnalytics& p) {
        p.SendInAppPurchaseEvent(quantity, productId, cost, localCurrency, rewardedItems, receiptInfo, adjustToken);
    });
}

// Every selected provider gets the same value, so a key meant for one provider needs a filter
// naming it.
void AnalyticsManager::ConfigureProviderValue(const std::string& value, const ProviderFilter& providerFilter) {
    ForSelected(providerFilter, [&](IAnalytics& p) { p.SetDataKey(value); });
}

} // namespace Ostrel::Analytics
