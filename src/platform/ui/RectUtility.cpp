/*
 * Converts and tests screen points by handing them to the rectangle's own transform, with no state
 * kept here.
 */
#include "platform/ui/RectUtility.h"

namespace Platform::UI::RectUtility {

Vec2 ScreenPointToLocalPoint(const RectTransform& rect, Vec2 screenPoint) { return rect.ScreenToLocal(screenPoint); }

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec2& localPoint) {
    // Written before the test, so the caller gets the local point even when the result is false.
    localPoint = rect.ScreenToLocal(screenPoint);
    return rect.LocalRect().Contains(localPoint);
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint) {
    return rect.WorldRect().Contains(screenPoint);
}

} // namespace Platform::UI::RectUtility
