/*
 * Plain events and purchases are the two calls that send something: each builds an AdjustEvent and
 * hands it to the SDK's static TrackEvent. Only a purchase reads the configuration, and it can end
 * without sending anything.
 */
#include "analytics/AdjustAnalytics.h"

#include "platform/log/Log.h"
#include "platform/sdk/Adjust.h"

namespace Ostrel::Plugins {

void AdjustAnalytics::SetDataKey(const std::string& value) {
    Platform::Log::Warning("Adjust does not know how to set data values: " + value);
}

// The three text parameters are not sent; only the custom data goes along, one callback parameter
// per entry, and null custom data means none.
void AdjustAnalytics::SendEvent(const std::string& eventName, const std::string&, const std::string&,
                                const std::string&, const Analytics::CustomData* customData) {
    Platform::Sdk::AdjustEvent event(eventName);
    if (customData)
        for (const auto& [key, value] : *customData) event.AddCallbackParameter(key, value);
    Platform::Sdk::AdjustSdk::TrackEvent(event);
}

void AdjustAnalytics::SendVirtualEconomyEvent(const std::string&, const std::string&, int, int) {
    Platform::Log::Warning("Adjust does not know how to handle virtual economy events.");
}

void AdjustAnalytics::SendVirtualEconomyEvent(const std::string&, const std::string&, double, int) {
    Platform::Log::Warning("Adjust does not know how to handle virtual economy events.");
}

void AdjustAnalytics::SendCurrencyGivenEvent(const std::string&, int) {
    Platform::Log::Warning("Adjust does not know how to handle currency given events.");
}

void AdjustAnalytics::SendCurrencyGivenEvent(const std::string&, double) {
    Platform::Log::Warning("Adjust does not know how to handle currency given events.");
}

void AdjustAnalytics::SendInAppPurchaseEvent(int, const std::string&, float cost, const std::string& localCurrency,
                                             const Analytics::RewardedItems*, const Analytics::PurchaseReceiptInfo*,
                                             const std::optional<std::string>& adjustToken) {
    // A missing token and an empty one are treated alike. With "abc" passed, "abc" is used; with
    // nothing passed and "rev" configured, "rev" is used.
    std::string token = adjustToken.value_or("");
    if (token.empty()) token = config_.Platform().AdjustRevenueTrackingEvent;
    // With neither token there is nothing to track under, so the purchase is logged as an error
    // and not sent.
    if (token.empty()) {
        Platform::Log::Error("Reveunue not reporting for Adjust. Specify the AdjustRevenueTrackingEvent in "
                             "OstrelConfig to track revenue in Adjust");
        return;
    }
    Platform::Sdk::AdjustEvent event(token);
    // The cost goes out as given, in the caller's currency; the quantity is not applied to it.
    event.SetRevenue(static_cast<double>(cost), localCurrency);
    Platform::Sdk::AdjustSdk::TrackEvent(event);
}

} // namespace Ostrel::Plugins
