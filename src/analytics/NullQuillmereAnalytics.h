#pragma once
// The publisher analytics back end of platforms the library does not run on: ignores every
// call, after one warning at its creation. Main thread only.
#include "analytics/QuillmereAnalytics.h"

namespace Ostrel::Plugins {

class NullQuillmereAnalytics : public QuillmereAnalytics {
public:
    NullQuillmereAnalytics();

    void Initialize(const QuillmereAppInfo&, const QuillmereAnalyticsDebugSettings&) override {}
    void Destroy() override {}
    void LogEventPlatform(const OptionalText&, const OptionalText&, const OptionalText&, const OptionalText&,
                          const OptionalText&) override {}
};

} // namespace Ostrel::Plugins
