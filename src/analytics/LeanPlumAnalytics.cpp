/*
 * Translates analytics calls into Leanplum SDK calls. Each sending method builds one set of named
 * values and hands it to a single Track or TrackPurchase call, keeping nothing between calls.
 * Custom data is merged in for plain events only; spend and currency events use fixed keys, and a
 * purchase carries its receipt fields as parameters.
 */
#include "analytics/LeanPlumAnalytics.h"

#include "framework/core/OrderedMap.h"
#include "platform/log/Log.h"
#include "platform/sdk/LeanplumSdk.h"

namespace Ostrel::Plugins {
namespace {

using Platform::Sdk::LeanplumSdk;
using Platform::Sdk::SdkValue;
using Platform::Sdk::SdkValueMap;

// An absent text becomes a default SdkValue instead of being dropped, so its key stays in the map.
SdkValue Text(const std::optional<std::string>& text) { return text ? SdkValue(*text) : SdkValue(); }

} // namespace

void LeanPlumAnalytics::SendEvent(const std::string& eventName, const std::string& paramA, const std::string& paramB,
                                  const std::string& paramC, const Analytics::CustomData* customData) {
    // The event parameters go in first because Add refuses a key that is already present: custom
    // data holding "se2" leaves paramB in place and logs a warning.
    Core::OrderedMap<std::string, SdkValue> parameters{{"se1", paramA}, {"se2", paramB}, {"se3", paramC}};
    if (customData)
        for (const auto& [key, value] : *customData)
            // The three event parameters own their names; a clashing custom pair would hide one.
            if (!parameters.Add(key, value))
                Platform::Log::Warning("Leanplum event " + eventName + ": custom data key " + key +
                                       " clashes with an event parameter and is left out");
    LeanplumSdk::Track(eventName, SdkValueMap(parameters.begin(), parameters.end()));
}

// This and the double overload send the same event and keys; the pair lets an integer cost be
// passed on without a conversion to double.
void LeanPlumAnalytics::SendVirtualEconomyEvent(const std::string& itemName, const std::string& currency, int cost,
                                                int quantity) {
    LeanplumSdk::Track(CURRENCY_SPEND,
                       {{"Item", itemName}, {"Currency", currency}, {"Cost", cost}, {"Quantity", quantity}});
}

void LeanPlumAnalytics::SendVirtualEconomyEvent(const std::string& itemName, const std::string& currency, double cost,
                                                int quantity) {
    LeanplumSdk::Track(CURRENCY_SPEND,
                       {{"Item", itemName}, {"Currency", currency}, {"Cost", cost}, {"Quantity", quantity}});
}

void LeanPlumAnalytics::SendCurrencyGivenEvent(const std::string& currency, int amount) {
    LeanplumSdk::Track(CURRENCY_ADD, {{"Currency", currency}, {"Amount", amount}});
}

void LeanPlumAnalytics::SendCurrencyGivenEvent(const std::string& currency, double amount) {
    LeanplumSdk::Track(CURRENCY_ADD, {{"Currency", currency}, {"Amount", amount}});
}

void LeanPlumAnalytics::SendInAppPurchaseEvent(int, const std::string&, float cost, const std::string& localCurrency,
                                               const Analytics::RewardedItems*,
                                               const Analytics::PurchaseReceiptInfo* receiptInfo,
                                               const std::optional<std::string>&) {
    // A null receiptInfo is replaced by a default one, so the three receipt keys are sent either
    // way.
    const Analytics::PurchaseReceiptInfo receipt = receiptInfo ? *receiptInfo : Analytics::PurchaseReceiptInfo{};
    // Only price, currency and receipt are passed on; the unnamed arguments are ignored. Widening
    // keeps the float's rounding: 4.99f arrives as about 4.98999977.
    LeanplumSdk::TrackPurchase("Purchase", static_cast<double>(cost), localCurrency,
                               {{"Receipt", Text(receipt.Receipt)},
                                {"Signature", Text(receipt.ReceiptSignature)},
                                {"TransactionId", Text(receipt.TransactionId)}});
}

} // namespace Ostrel::Plugins
