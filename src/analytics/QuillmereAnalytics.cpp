/*
 * Supplies what the analytics back ends share: a name check ahead of the platform's own sending,
 * and fallbacks that answer a purchase with an error line. LogEvent is not virtual, so its check
 * runs before whichever LogEventPlatform the object has. A back end that can send purchases
 * overrides the two purchase methods.
 */
#include "analytics/QuillmereAnalytics.h"

#include "framework/exceptions/Exceptions.h"
#include "platform/log/Log.h"

namespace Ostrel::Plugins {

void QuillmereAnalytics::LogAndroidGoogleInAppPurchase(const OptionalText&, const OptionalText&, const OptionalText&,
                                                       std::int64_t, const OptionalText&, const OptionalText&) {
    Platform::Log::Error("Can't log Google In-App Purchase: Android player only");
}

void QuillmereAnalytics::LogAndroidAmazonInAppPurchase(const OptionalText&, const OptionalText&, const OptionalText&,
                                                       std::chrono::system_clock::time_point, const OptionalText&,
                                                       const OptionalText&) {
    Platform::Log::Error("Can't log Amazon In-App Purchase: Android player only");
}

void QuillmereAnalytics::LogEvent(const OptionalText& name, const OptionalText& se1, const OptionalText& se2,
                                  const OptionalText& se3, const OptionalText& ext) {
    // Only an absent name is refused; an empty string counts as present and goes on to the
    // platform.
    if (!name) throw Exceptions::ArgumentException("name is null");
    LogEventPlatform(name, se1, se2, se3, ext);
}

} // namespace Ostrel::Plugins
