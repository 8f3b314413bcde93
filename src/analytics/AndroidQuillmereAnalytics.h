/*
 * Declares the Android implementation of the QuillmereAnalytics interface, together with the
 * native names it calls. The constants are looked up as text at run time, so a misspelt one still
 * compiles. The object's state is a single class reference, present between Initialize and
 * Destroy, and its presence decides whether a call goes out.
 */
#pragma once
// The publisher analytics back end on Android: static calls of the publisher's native class
// through the platform's class bridge. Main thread only.
#include <memory>

#include "analytics/QuillmereAnalytics.h"
#include "platform/sdk/NativeClassBridge.h"

namespace Ostrel::Plugins {

class AndroidQuillmereAnalytics : public QuillmereAnalytics {
public:
    static constexpr const char* kPluginClassname = "com.quillmere.analytics.unity.QuillmereAnalyticsPlugin";
    // The method names must match the native class's static methods exactly, including case.
    static constexpr const char* kMethodInitialize = "initialize";
    static constexpr const char* kMethodOnPause = "onPause";
    static constexpr const char* kMethodOnResume = "onResume";
    static constexpr const char* kMethodDestroy = "destroy";
    static constexpr const char* kMethodLogEvent = "logEvent";
    static constexpr const char* kMethodLogGoogleInAppPurchase = "logGoogleInAppPurchase";
    static constexpr const char* kMethodLogAmazonInAppPurchase = "logAmazonInAppPurchase";
    static constexpr const char* kMethodGetSDKVersion = "getSDKVersion";

    // Comes first: events logged before it are dropped, not queued.
    void Initialize(const QuillmereAppInfo& appInfo, const QuillmereAnalyticsDebugSettings& debugSettings) override;
    void Destroy() override;
    void OnPause() override;
    void OnResume() override;
    void LogEventPlatform(const OptionalText& name, const OptionalText& se1, const OptionalText& se2,
                          const OptionalText& se3, const OptionalText& ext) override;
    void LogAndroidGoogleInAppPurchase(const OptionalText& productType, const OptionalText& sku,
                                       const OptionalText& price, std::int64_t purchaseTime,
                                       const OptionalText& orderId, const OptionalText& priceCurrencyCode) override;
    // The native call takes whole seconds since 1970 as a 64-bit integer.
    void LogAndroidAmazonInAppPurchase(const OptionalText& productType, const OptionalText& sku,
                                       const OptionalText& price, std::chrono::system_clock::time_point purchaseDate,
                                       const OptionalText& receiptId, const OptionalText& marketplace) override;
    // Gives "?.?.?" while no native class is open, so the result is not always a real version
    // number.
    std::string SDKVersion() const override;

private:
    // The default argument is an empty array, which suits native methods without parameters.
    void Call(const char* method, Platform::Sdk::SdkValue args = Platform::Sdk::SdkValue::array()) const;

    // Sole owner of the class reference; null before Initialize and after Destroy.
    std::unique_ptr<Platform::Sdk::NativeClassBridge::ClassRef> pluginClass;
};

} // namespace Ostrel::Plugins
