/*
 * Scrolls by moving the content object's world position while the viewport stays put. The scroll
 * position is not stored: it is measured from the two world rectangles each time, so moving the
 * content by other means shows up too. Drags and direct setting both end in SetNormalizedPosition,
 * which does the clamping and notifies listeners.
 */
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine/GameObject.h"

namespace Platform::UI {

GameObject* ScrollRect::View() const {
    if (auto* v = viewport.Get()) return v;
    return &Object();
}

Vec2 ScrollRect::NormalizedPosition() const {
    auto* c = content.Get();
    if (!c) return {0, 0};
    Rect view = View()->Transform().WorldRect();
    Rect r = c->Transform().WorldRect();
    float rangeX = r.width - view.width, rangeY = r.height - view.height;
    // The hidden part of the content is the range. Content 300 wide in a view 100 wide has range
    // 200, so a left edge 50 before the view's gives 0.25.
    return {rangeX > 0 ? (view.x - r.x) / rangeX : 0, rangeY > 0 ? (view.y - r.y) / rangeY : 0};
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
    auto* c = content.Get();
    if (!c) return;
    Vec2 before = NormalizedPosition();
    Rect view = View()->Transform().WorldRect();
    Rect r = c->Transform().WorldRect();
    Vec2 shift{0, 0};
    float rangeX = r.width - view.width, rangeY = r.height - view.height;
    // Solves the same formula for the content's edge: position 0.5 with range 200 puts it 100
    // before the view's. An axis that fits is not moved.
    if (rangeX > 0) shift.x = (view.x - std::clamp(position.x, 0.0f, 1.0f) * rangeX) - r.x;
    if (rangeY > 0) shift.y = (view.y - std::clamp(position.y, 0.0f, 1.0f) * rangeY) - r.y;
    auto& t = c->Transform();
    t.SetWorldPosition(t.WorldPosition() + shift);
    Vec2 after = NormalizedPosition();
    // Listeners get the position measured after the move, not the requested one, and only when it
    // differs.
    if (!(after == before)) onValueChanged.Invoke(after);
}

void ScrollRect::OnDrag(const PointerEventData& data) {
    auto* c = content.Get();
    if (!c) return;
    Vec2 n = NormalizedPosition();
    Rect view = View()->Transform().WorldRect();
    Rect r = c->Transform().WorldRect();
    // Moving the content right shows more of its left side, so the position falls.
    if (horizontal && r.width > view.width) n.x -= data.delta.x / (r.width - view.width);
    if (vertical && r.height > view.height) n.y -= data.delta.y / (r.height - view.height);
    SetNormalizedPosition(n);
}

std::string ScrollRect::Describe() const {
    Vec2 n = NormalizedPosition();
    char buf[48];
    std::snprintf(buf, sizeof buf, "scroll %.2f,%.2f", n.x, n.y);
    return buf;
}

} // namespace Platform::UI
