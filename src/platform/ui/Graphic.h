#pragma once
// The base of everything drawn: a colour with alpha and whether it catches pointer rays (at
// any alpha, as a real toolkit does: a transparent picture still takes the tap).
#include "platform/engine/Component.h"
#include "platform/ui/Color.h"

namespace Platform::UI {

class Graphic : public Component {
public:
    Color color = Color::White();
    bool raycastTarget = true;

    float Alpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }
    // The colour's alpha times every enclosing group alpha: what the player would see.
    float VisibleAlpha() const;
};

} // namespace Platform::UI
