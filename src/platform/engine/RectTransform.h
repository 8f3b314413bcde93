#pragma once
// The rectangle of a scene object inside its parent's rectangle (a root's parent is the screen).
#include "platform/engine/Math.h"

namespace Platform {

class GameObject;

class RectTransform {
public:
    explicit RectTransform(GameObject& owner) : owner_(owner) {}

    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec3 localScale{1, 1, 1};
    float rotation = 0; // degrees about the screen normal

    // The rectangle's size once its anchors are applied to the parent's size.
    Vec2 Size() const;
    // Local rectangle relative to the own pivot.
    Rect LocalRect() const;
    // Screen position of the own pivot (origin bottom-left, in pixels).
    Vec2 WorldPosition() const;
    void SetWorldPosition(Vec2 position);
    // Accumulated scale of the object and its parents.
    Vec2 WorldScale() const;
    // Screen rectangle (ignores rotation).
    Rect WorldRect() const;
    // A screen point in the local space of this rectangle (relative to the pivot).
    Vec2 ScreenToLocal(Vec2 screenPoint) const;

    void SetAnchors(Vec2 min, Vec2 max) { anchorMin = min; anchorMax = max; }
    void Stretch() { anchorMin = {0, 0}; anchorMax = {1, 1}; sizeDelta = {0, 0}; anchoredPosition = {0, 0}; }

private:
    Vec2 ParentSize() const;
    Vec2 PivotInParent() const;
    GameObject& owner_;
};

} // namespace Platform
