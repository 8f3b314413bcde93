#pragma once
// A service adapter that would take the facade's events one by one. Nothing creates one; the
// facade routes through AnalyticsManager itself. Main thread only.
#include "analytics/BrindelAnalyticsEvent.h"

namespace Morrowgate::KestroCasino::Analytics {

class IBrindelAnalyticsAdapter {
public:
    virtual ~IBrindelAnalyticsAdapter() = default;
    virtual void DispatchEvent(const BrindelAnalyticsEvent& event) = 0;
};

} // namespace Morrowgate::KestroCasino::Analytics
