/*
 * Forwards analytics calls to a native Android class as a method name plus a positional argument
 * array. Initialize opens the class and keeps the reference, the other methods go through it, and
 * Destroy gives it up. The void methods share Call, which drops the call while no class is held,
 * so callers need no check of their own.
 */
#include "analytics/AndroidQuillmereAnalytics.h"

#include "analytics/QuillmereAnalyticsPlugin.h"

namespace Ostrel::Plugins {
namespace {

using Platform::Sdk::SdkValue;

// An absent text becomes a default-constructed SdkValue, not an empty string. It still fills its
// slot, so the arguments after it keep their positions.
SdkValue Arg(const OptionalText& text) { return text ? SdkValue(*text) : SdkValue(); }

} // namespace

void AndroidQuillmereAnalytics::Call(const char* method, SdkValue args) const {
    // Calls before Initialize, or after Destroy, have no class to reach.
    if (pluginClass) pluginClass->CallStatic(method, std::move(args));
}

// A second Initialize replaces the held class reference and sends "initialize" again.
void AndroidQuillmereAnalytics::Initialize(const QuillmereAppInfo& appInfo,
                                           const QuillmereAnalyticsDebugSettings& debugSettings) {
    // The class must be open before the next line, since Call drops anything sent while
    // pluginClass is null.
    pluginClass = Platform::Sdk::NativeClassBridge::OpenClass(kPluginClassname);
    Call(kMethodInitialize, SdkValue::array({QuillmereAnalyticsPlugin::WrapperVersion, appInfo.gameId, appInfo.appId,
                                             appInfo.token, debugSettings.debugMode}));
}

void AndroidQuillmereAnalytics::Destroy() {
    if (!pluginClass) return;
    // The native destroy has to go out before the reset; after it, Call would drop the message.
    Call(kMethodDestroy);
    pluginClass.reset();
}

void AndroidQuillmereAnalytics::OnPause() { Call(kMethodOnPause); }

void AndroidQuillmereAnalytics::OnResume() { Call(kMethodOnResume); }

void AndroidQuillmereAnalytics::LogEventPlatform(const OptionalText& name, const OptionalText& se1,
                                                 const OptionalText& se2, const OptionalText& se3,
                                                 const OptionalText& ext) {
    Call(kMethodLogEvent, SdkValue::array({Arg(name), Arg(se1), Arg(se2), Arg(se3), Arg(ext)}));
}

void AndroidQuillmereAnalytics::LogAndroidGoogleInAppPurchase(const OptionalText& productType, const OptionalText& sku,
                                                              const OptionalText& price, std::int64_t purchaseTime,
                                                              const OptionalText& orderId,
                                                              const OptionalText& priceCurrencyCode) {
    // purchaseTime passes through unconverted, unlike the Amazon variant, which works out its
    // seconds here.
    Call(kMethodLogGoogleInAppPurchase,
         SdkValue::array({Arg(productType), Arg(sku), Arg(price), purchaseTime, Arg(orderId), Arg(priceCurrencyCode)}));
}

void AndroidQuillmereAnalytics::LogAndroidAmazonInAppPurchase(const OptionalText& productType, const OptionalText& sku,
                                                              const OptionalText& price,
                                                              std::chrono::system_clock::time_point purchaseDate,
                                                              const OptionalText& receiptId,
                                                              const OptionalText& marketplace) {
    // The cast cuts toward zero: 1.9 s after the epoch is sent as 1.
    const std::int64_t seconds =
        std::chrono::duration_cast<std::chrono::seconds>(purchaseDate.time_since_epoch()).count();
    Call(kMethodLogAmazonInAppPurchase,
         SdkValue::array({Arg(productType), Arg(sku), Arg(price), seconds, Arg(receiptId), Arg(marketplace)}));
}

std::string AndroidQuillmereAnalytics::SDKVersion() const {
    // SDKVersion needs a return value and so bypasses Call; this placeholder stands in while no
    // class is held.
    if (!pluginClass) return "?.?.?";
    return pluginClass->CallStaticText(kMethodGetSDKVersion);
}

} // namespace Ostrel::Plugins
