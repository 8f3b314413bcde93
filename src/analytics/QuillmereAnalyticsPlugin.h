#pragma once
// The publisher analytics wrapper: a persistent scene component that starts its back end on its
// first frame (the Android one on Android, the ignoring one elsewhere), passes pause and resume
// on, and logs events with their extension map turned into the publisher's extension string.
// Until the back end exists (before the first frame, or for good when the settings lack an id),
// events and purchases are dropped with an error line. Main thread only.
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "analytics/QuillmereAnalytics.h"
#include "framework/core/OrderedMap.h"
#include "platform/engine/Component.h"
#include "platform/sdk/SdkValue.h"

namespace Ostrel::Plugins {

class QuillmereAnalyticsPlugin : public Platform::Component {
public:
    using ExtMap = Ostrel::Core::OrderedMap<std::string, Platform::Sdk::SdkValue>;

    static constexpr const char* WrapperVersion = "1.7.1";

    OptionalText gameId = "0";
    OptionalText appId = "0";
    OptionalText token = "0";
    OptionalText userId;
    bool debugMode = false;

    const OptionalText& GameId() const { return gameId; }
    const OptionalText& AppId() const { return appId; }
    const OptionalText& Token() const { return token; }
    const OptionalText& UserId() const { return userId; }
    std::string SDKVersion() const { return "?.?.?"; }

    // The back end, or null before initialisation.
    QuillmereAnalytics* Backend() const { return quillmereAnalytics.get(); }

    void Init();

    // ext may be null. Throws ArgumentException "name is null" for an absent name once a back end
    // exists.
    void LogEvent(const OptionalText& name, const OptionalText& se1, const OptionalText& se2, const OptionalText& se3,
                  const ExtMap* ext);
    void LogEvent(const OptionalText& name) { LogEvent(name, std::nullopt, std::nullopt, std::nullopt, nullptr); }
    void LogEvent(const OptionalText& name, const ExtMap* ext) {
        LogEvent(name, std::nullopt, std::nullopt, std::nullopt, ext);
    }
    void LogEvent(const OptionalText& name, const OptionalText& se1, const OptionalText& se2, const OptionalText& se3) {
        LogEvent(name, se1, se2, se3, nullptr);
    }

    void LogAndroidGoogleInAppPurchase(const OptionalText& productType, const OptionalText& sku,
                                       const OptionalText& price, std::int64_t purchaseTime,
                                       const OptionalText& orderId, const OptionalText& priceCurrencyCode);
    void LogAndroidAmazonInAppPurchase(const OptionalText& productType, const OptionalText& sku,
                                       const OptionalText& price, std::chrono::system_clock::time_point purchaseDate,
                                       const OptionalText& receiptId, const OptionalText& marketplace);
    void LogIOSPaymentTransaction(const OptionalText& identifier, const OptionalText& productIdentifier, int quantity,
                                  std::chrono::system_clock::time_point date);

    // "key=value" pairs in the map's order joined by "&", both sides escaped; an absent value
    // is "null". No map, or an empty one, gives no string.
    static std::optional<std::string> CreateExtString(const ExtMap* ext);
    // Space as "+", reserved and non-printable bytes as "%" and two lower-case hex digits.
    static std::string Escape(const std::string& text);
    // The text form of one value: a text as it is, "True"/"False", numbers in invariant form.
    static std::string ValueText(const Platform::Sdk::SdkValue& value);

protected:
    void OnSceneStart() override { OnStarted(); }
    void OnPauseChanged(bool paused) override;

private:
    void OnStarted() { Init(); }

    std::unique_ptr<QuillmereAnalytics> quillmereAnalytics;
};

} // namespace Ostrel::Plugins
