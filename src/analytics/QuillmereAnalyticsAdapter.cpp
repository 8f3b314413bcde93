/*
 * Turns an extension map into custom data through ExtensionText, while the event entry point
 * itself does nothing.
 */
#include "analytics/QuillmereAnalyticsAdapter.h"

namespace Morrowgate::KestroCasino::Analytics {

QuillmereAnalyticsAdapter::QuillmereAnalyticsAdapter(Ostrel::Analytics::AnalyticsManager&) {}

void QuillmereAnalyticsAdapter::DispatchEvent(const BrindelAnalyticsEvent&) {}

Ostrel::Analytics::CustomData QuillmereAnalyticsAdapter::FormatExtData(const ExtData& extData) {
    Ostrel::Analytics::CustomData formatted;
    // Entries are set in the map's iteration order; an empty map gives empty custom data.
    for (const auto& [key, value] : extData) formatted.Set(key, ExtensionText(value));
    return formatted;
}

} // namespace Morrowgate::KestroCasino::Analytics
