/*
 * Adapts the general analytics interface to the plug-in found in the scene. Events and purchases
 * are converted to the plug-in's argument types and passed on, while currency and virtual economy
 * calls end in a warning. The plug-in is held weakly, so each sending method fetches it again and
 * logs an error when it is gone.
 */
#include "analytics/QuillmereAnalyticsProvider.h"

#include <chrono>

#include "framework/text/CompositeFormat.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"

namespace Ostrel::Plugins {
namespace {

constexpr const char* kClassName = "Ostrel.Plugins.QuillmereAnalyticsProvider";

std::int64_t SecondsSince1970() {
    const Platform::Engine* engine = Platform::Engine::Current();
    // Prefers the engine's clock and falls back to the system clock when no engine is running.
    const auto now = engine ? engine->UtcNow() : std::chrono::system_clock::now();
    // Rounds down, not towards zero: 1.9 seconds gives 1, and half a second before 1970 gives -1.
    return std::chrono::floor<std::chrono::seconds>(now.time_since_epoch()).count();
}

} // namespace

QuillmereAnalyticsProvider::QuillmereAnalyticsProvider(const Core::Config&) {
    // Looked up only here: a plug-in made after this constructor is not picked up, so the boot
    // set-up has to come first.
    if (const Platform::Engine* engine = Platform::Engine::Current())
        qmaPlugin = engine->FindFirst<QuillmereAnalyticsPlugin>();
}

void QuillmereAnalyticsProvider::SetDataKey(const std::string& value) {
    Platform::Log::Warning(std::string(kClassName) + ".SetDataKey not implemented: " + value);
}

void QuillmereAnalyticsProvider::SendEvent(const std::string& eventName, const std::string& paramA,
                                           const std::string& paramB, const std::string& paramC,
                                           const Analytics::CustomData* customData) {
    // Copied into the plug-in's own map type. Without custom data the map stays empty, and
    // CreateExtString turns that into no extension string.
    QuillmereAnalyticsPlugin::ExtMap ext;
    if (customData)
        for (const auto& [key, value] : *customData) ext.Set(key, value);
    // The three parameters become present optionals even when empty, so an empty parameter arrives
    // as empty text and not as an absent value.
    if (auto* plugin = qmaPlugin.Get())
        plugin->LogEvent(eventName, paramA, paramB, paramC, &ext);
    else
        Platform::Log::Error("Can't log event: QuillmereAnalytics is not initialized");
}

// The whole-number overload drops the event under a fixed message; the one taking a double names
// the item in its warning.
void QuillmereAnalyticsProvider::SendVirtualEconomyEvent(const std::string&, const std::string&, int, int) {
    Platform::Log::Warning("QuillmereAnalytics does not know how to handle virtual economy events.");
}

void QuillmereAnalyticsProvider::SendVirtualEconomyEvent(const std::string& itemName, const std::string&, double,
                                                         int) {
    Platform::Log::Warning(std::string(kClassName) + ".SendVirtualEconomyEvent not implemented: " + itemName);
}

void QuillmereAnalyticsProvider::SendCurrencyGivenEvent(const std::string&, int) {
    Platform::Log::Warning("QuillmereAnalytics does not know how to handle currency given events.");
}

void QuillmereAnalyticsProvider::SendCurrencyGivenEvent(const std::string& currency, double) {
    Platform::Log::Warning(std::string(kClassName) + ".SendCurrencyGivenEvent not implemented: " + currency);
}

// Quantity, rewarded items and the adjust token are not passed on, because the plug-in's purchase
// call has no place for them.
void QuillmereAnalyticsProvider::SendInAppPurchaseEvent(int, const std::string& productId, float cost,
                                                        const std::string& localCurrency,
                                                        const Analytics::RewardedItems*,
                                                        const Analytics::PurchaseReceiptInfo* receiptInfo,
                                                        const std::optional<std::string>&) {
    // A missing receipt becomes an empty record, so the transaction id below is absent and no null
    // pointer is read.
    const Analytics::PurchaseReceiptInfo receipt = receiptInfo ? *receiptInfo : Analytics::PurchaseReceiptInfo{};
    auto* plugin = qmaPlugin.Get();
    if (!plugin) {
        Platform::Log::Error("Can't log Google Play In-App purchase: QuillmereAnalytics is not initialized");
        return;
    }
    // Just the transaction id is taken from the receipt, as the order id; the receipt text and its
    // signature stay behind. The time is that of this call, not one supplied by the store.
    plugin->LogAndroidGoogleInAppPurchase("inapp", productId, Text::ToText(cost), SecondsSince1970(),
                                          receipt.TransactionId, localCurrency);
}

} // namespace Ostrel::Plugins
