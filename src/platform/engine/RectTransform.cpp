/*
 * Works out sizes and positions from anchors, pivots and offsets each time they are asked for;
 * nothing is cached, so a change to a parent shows in the next call. Size climbs through the
 * parents to the screen, which stands in as the parent of a root. World positions build on
 * PivotInParent, then apply the parent's scale, rotation and position in that order.
 */
#include "platform/engine/RectTransform.h"

#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace Platform {

Vec2 RectTransform::ParentSize() const {
    if (auto* parent = owner_.Parent()) return parent->Transform().Size();
    auto& screen = owner_.Owner().Screen();
    return {static_cast<float>(screen.width), static_cast<float>(screen.height)};
}

// The anchors take a share of the parent and sizeDelta adds to it: a parent 200 wide with anchors
// 0.25 and 0.75 and a delta of 10 gives 110.
Vec2 RectTransform::Size() const {
    Vec2 parent = ParentSize();
    return {parent.x * (anchorMax.x - anchorMin.x) + sizeDelta.x, parent.y * (anchorMax.y - anchorMin.y) + sizeDelta.y};
}

Rect RectTransform::LocalRect() const {
    Vec2 size = Size();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

// The own pivot relative to the parent's pivot, before the parent's scale.
Vec2 RectTransform::PivotInParent() const {
    Vec2 parentSize = ParentSize();
    Vec2 parentPivot{0, 0};
    if (auto* parent = owner_.Parent()) parentPivot = parent->Transform().pivot;
    // The parent's pivot is the origin: at width 200 and pivot 0.5 the left edge is -100, so
    // anchors 0.25 and 0.75 lie at -50 and 50, and an own pivot of 0.5 falls at 0 before the
    // offset.
    Vec2 parentMin = parentSize * parentPivot * -1.0f;
    Vec2 anchorMinPos = parentMin + parentSize * anchorMin;
    Vec2 anchorMaxPos = parentMin + parentSize * anchorMax;
    return Lerp(anchorMinPos, anchorMaxPos, pivot) + anchoredPosition;
}

Vec2 RectTransform::WorldScale() const {
    Vec2 scale{localScale.x, localScale.y};
    for (auto* p = owner_.Parent(); p; p = p->Parent()) scale = scale * Vec2{p->Transform().localScale.x, p->Transform().localScale.y};
    return scale;
}

Vec2 RectTransform::WorldPosition() const {
    Vec2 local = PivotInParent();
    auto* parent = owner_.Parent();
    if (!parent) return local;
    const auto& pt = parent->Transform();
    Vec2 scaled = local * Vec2{pt.WorldScale().x, pt.WorldScale().y};
    float radians = pt.rotation * 3.14159265358979f / 180.0f;
    Vec2 rotated{scaled.x * std::cos(radians) - scaled.y * std::sin(radians),
                 scaled.x * std::sin(radians) + scaled.y * std::cos(radians)};
    return pt.WorldPosition() + rotated;
}

void RectTransform::SetWorldPosition(Vec2 position) {
    Vec2 delta = position - WorldPosition();
    Vec2 parentScale{1, 1};
    if (auto* parent = owner_.Parent()) parentScale = parent->Transform().WorldScale();
    // The offset is counted before the parent's scale, so a move of 10 under scale 2 adds 5. An
    // axis scaled to zero is left alone, as no offset could move it.
    if (parentScale.x != 0) anchoredPosition.x += delta.x / parentScale.x;
    if (parentScale.y != 0) anchoredPosition.y += delta.y / parentScale.y;
}

Rect RectTransform::WorldRect() const {
    Vec2 pos = WorldPosition();
    Vec2 scale = WorldScale();
    Rect local = LocalRect();
    return {pos.x + local.x * scale.x, pos.y + local.y * scale.y, local.width * scale.x, local.height * scale.y};
}

Vec2 RectTransform::ScreenToLocal(Vec2 screenPoint) const {
    Vec2 pos = WorldPosition();
    Vec2 scale = WorldScale();
    return {scale.x != 0 ? (screenPoint.x - pos.x) / scale.x : 0, scale.y != 0 ? (screenPoint.y - pos.y) / scale.y : 0};
}

} // namespace Platform
