#pragma once
// The tweens the game starts: each returns a handle for ease, delay, loops and completion.
// Start values are read when the delay has passed, so chained tweens start where the last ended.
#include <functional>

#include "platform/engine/Math.h"
#include "platform/ui/TweenEngine.h"

namespace Platform {
class GameObject;
}

namespace Platform::UI {

class Graphic;
class CanvasGroup;

namespace Tweens {
// Screen position of the object's pivot.
TweenHandle Move(GameObject& target, Vec2 to, float duration);
TweenHandle MoveAnchored(GameObject& target, Vec2 to, float duration);
// The anchored x only, along the parent's horizontal axis.
TweenHandle LocalMoveX(GameObject& target, float x, float duration);
TweenHandle Scale(GameObject& target, Vec3 to, float duration);
TweenHandle Scale(GameObject& target, float uniform, float duration);
// Rotation about the screen normal, in degrees.
TweenHandle Rotate(GameObject& target, float degrees, float duration);
TweenHandle Fade(Graphic& target, float alpha, float duration);
TweenHandle Fade(CanvasGroup& target, float alpha, float duration);
// A plain value; with an owner the tween dies with it and KillTweensOf(owner) ends it.
TweenHandle Value(float from, float to, float duration, std::function<void(float)> onUpdate, GameObject* owner = nullptr);
// Ends every tween of the object; returns how many.
int KillTweensOf(GameObject& target, bool complete = false);
size_t ActiveCount();
} // namespace Tweens

} // namespace Platform::UI
