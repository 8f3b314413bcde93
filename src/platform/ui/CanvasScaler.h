#pragma once
// Scales a canvas so that a layout made for the reference resolution fits the screen, matching
// its width (0), its height (1) or a blend between the two. The canvas's own rectangle becomes
// the screen size divided by the scale factor; applied when enabled and in every layout pass.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace Platform::UI {

class CanvasScaler : public Component {
public:
    Vec2 referenceResolution{1920, 1080};
    float matchWidthOrHeight = 0;

    float ScaleFactor() const;
    void Apply();

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};

} // namespace Platform::UI
