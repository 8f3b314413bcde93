#pragma once
// A value between a minimum and a maximum, optionally whole numbers; dragging along its width
// moves the value.
#include "platform/ui/Listeners.h"
#include "platform/ui/Selectable.h"

namespace Platform::UI {

class Slider : public Selectable, public DragHandler {
public:
    Listeners<float> onValueChanged;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;

    float Value() const { return value_; }
    void SetValue(float value);
    void SetValueWithoutNotify(float value) { value_ = Clamp(value); }
    float NormalizedValue() const;
    void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }

    void OnBeginDrag(const PointerEventData&) override {}
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData&) override {}

    std::string Describe() const override;

protected:
    void OnClicked(const PointerEventData&) override {}

private:
    float Clamp(float v) const;
    float value_ = 0;
};

} // namespace Platform::UI
