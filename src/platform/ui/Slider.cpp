/*
 * Keeps one value within its limits and turns drags into value changes by way of the normalised
 * value, so setters and drags share the same clamping and notification.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/engine/GameObject.h"

namespace Platform::UI {

float Slider::Clamp(float v) const {
    // std::clamp needs ordered bounds, and the limits may be given reversed.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float value) {
    float v = Clamp(value);
    // With whole numbers, setting 3.4 while at 3 notifies nobody.
    if (v == value_) return;
    value_ = v;
    onValueChanged.Invoke(v);
}

float Slider::NormalizedValue() const {
    return maxValue == minValue ? 0 : (value_ - minValue) / (maxValue - minValue);
}

void Slider::OnDrag(const PointerEventData& data) {
    if (!IsInteractable()) return;
    float width = Object().Transform().WorldRect().width;
    if (width <= 0) return;
    // With limits 0 to 10 and a width of 200, a drag of 20 adds 0.1, which is 1 in value.
    SetNormalizedValue(NormalizedValue() + data.delta.x / width);
}

std::string Slider::Describe() const {
    char buf[48];
    std::snprintf(buf, sizeof buf, "slider %g", value_);
    return StateText(buf);
}

} // namespace Platform::UI
