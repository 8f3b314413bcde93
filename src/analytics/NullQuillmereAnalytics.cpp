/*
 * Holds only the constructor, which logs once per instance; the ignored calls are empty overrides
 * in the header.
 */
#include "analytics/NullQuillmereAnalytics.h"

#include "platform/log/Log.h"

namespace Ostrel::Plugins {

NullQuillmereAnalytics::NullQuillmereAnalytics() {
    Platform::Log::Warning("QuillmereAnalytics warning: platform not supported. All calls will be ignored");
}

} // namespace Ostrel::Plugins
