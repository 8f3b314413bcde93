#pragma once
// Screen points and rectangles (screen origin bottom-left, in pixels).
#include "platform/engine/Math.h"
#include "platform/engine/RectTransform.h"

namespace Platform::UI::RectUtility {

// The point in the rectangle's local space (relative to its pivot, in its own units).
Vec2 ScreenPointToLocalPoint(const RectTransform& rect, Vec2 screenPoint);
// The same, false when the point lies outside the rectangle.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screenPoint, Vec2& localPoint);
bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screenPoint);

} // namespace Platform::UI::RectUtility
