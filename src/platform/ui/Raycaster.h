#pragma once
// Which object a pointer at a screen point lands on: the topmost raycast target whose screen
// rectangle holds the point, in drawing order (tree order, then canvas sorting layers). Targets
// are graphics with raycastTarget set, a control without a graphic of its own (its rectangle
// stands for its image), and an enabled modal scrim, which covers the whole screen. Inactive
// objects and objects under a canvas group that lets rays through are never hit; neither is a
// point off the screen. Main thread only.
#include "platform/engine/Math.h"

namespace Platform {
class Engine;
class GameObject;
} // namespace Platform

namespace Platform::UI::Raycaster {

GameObject* Hit(Engine& engine, Vec2 point);
// True when the object itself catches rays (whatever its position).
bool IsTarget(const GameObject& object);
// The centre of the object's screen rectangle, where a tap on it lands.
Vec2 Centre(const GameObject& object);

} // namespace Platform::UI::Raycaster
