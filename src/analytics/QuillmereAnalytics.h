#pragma once
// The publisher analytics back end: what the plug-in calls, per platform. The base logs that
// purchases are Android-only and knows no SDK version. Main thread only.
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

#include "analytics/QuillmereAppInfo.h"

namespace Ostrel::Plugins {

using OptionalText = std::optional<std::string>;

class QuillmereAnalytics {
public:
    virtual ~QuillmereAnalytics() = default;

    virtual void Initialize(const QuillmereAppInfo& appInfo, const QuillmereAnalyticsDebugSettings& debugSettings) = 0;
    virtual void Destroy() = 0;
    virtual void OnPause() {}
    virtual void OnResume() {}
    virtual void LogEventPlatform(const OptionalText& name, const OptionalText& se1, const OptionalText& se2,
                                  const OptionalText& se3, const OptionalText& ext) = 0;
    virtual void LogAndroidGoogleInAppPurchase(const OptionalText& productType, const OptionalText& sku,
                                               const OptionalText& price, std::int64_t purchaseTime,
                                               const OptionalText& orderId, const OptionalText& priceCurrencyCode);
    virtual void LogAndroidAmazonInAppPurchase(const OptionalText& productType, const OptionalText& sku,
                                               const OptionalText& price,
                                               std::chrono::system_clock::time_point purchaseDate,
                                               const OptionalText& receiptId, const OptionalText& marketplace);
    virtual std::string SDKVersion() const { return "?.?.?"; }

    // Throws ArgumentException "name is null" for an absent name.
    void LogEvent(const OptionalText& name, const OptionalText& se1, const OptionalText& se2, const OptionalText& se3,
                  const OptionalText& ext);
};

} // namespace Ostrel::Plugins
