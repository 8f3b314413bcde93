#pragma once
// The publisher's adapter: accepts events and sends nothing. It keeps its own extension
// formatting, which requires a map. Nothing creates one. Main thread only.
#include "analytics/AnalyticsManager.h"
#include "analytics/ExtData.h"
#include "analytics/IBrindelAnalyticsAdapter.h"

namespace Morrowgate::KestroCasino::Analytics {

class QuillmereAnalyticsAdapter : public IBrindelAnalyticsAdapter {
public:
    static constexpr const char* NULL_BI_VALUE = "-";

    // The manager is not kept.
    explicit QuillmereAnalyticsAdapter(Ostrel::Analytics::AnalyticsManager& analyticsManager);

    const char* name() const { return "quillmere_adapter"; }

    void DispatchEvent(const BrindelAnalyticsEvent& event) override;

    // The same text forms as the facade's: absent and empty "-", booleans and "True" / "False"
    // as "1" / "0".
    static Ostrel::Analytics::CustomData FormatExtData(const ExtData& extData);
};

} // namespace Morrowgate::KestroCasino::Analytics
