#pragma once
// Value tweens stepped once per frame after the frame hooks. A tween may name a target object
// (and component); it dies silently, without its completion callback, once the target is gone,
// and KillTarget ends every tween of an object. Main thread only.
#include <functional>
#include <memory>
#include <vector>

#include "platform/engine/Weak.h"
#include "platform/ui/Easing.h"

namespace Platform {
class GameObject;
class Component;
}

namespace Platform::UI {

enum class LoopType { Restart, Yoyo };

struct TweenState {
    Weak<GameObject> target;
    Weak<Component> targetComponent;
    bool hasTarget = false;
    bool hasComponent = false;
    float duration = 0;
    float delay = 0;
    float elapsed = 0;
    int loops = 1; // -1 repeats for ever
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    bool unscaled = false;
    bool started = false;
    bool finished = false;
    std::function<void()> begin;         // captures the start value when the delay has passed
    std::function<void(float)> apply;    // eased progress 0..1
    std::function<void()> onComplete;
};

// The starter's view of a tween; every call is safe after the tween has ended.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(std::shared_ptr<TweenState> state) : state_(std::move(state)) {}

    TweenHandle& SetEase(Ease ease);
    TweenHandle& SetDelay(float seconds);
    TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
    // Runs on real (unscaled) frame time.
    TweenHandle& SetUpdate(bool unscaledTime);
    TweenHandle& OnComplete(std::function<void()> callback);

    bool IsActive() const;
    // Ends the tween; with complete, jumps to the end value and runs the completion callback.
    void Kill(bool complete = false);

private:
    std::weak_ptr<TweenState> state_;
};

class TweenEngine {
public:
    TweenHandle Add(std::shared_ptr<TweenState> tween);
    void Step(float dt, float unscaledDt);
    // Ends every tween of the object; returns how many.
    int KillTarget(const GameObject& target, bool complete = false);
    void KillAll();
    size_t ActiveCount() const;

    static void Finish(TweenState& tween, bool runCallback);

private:
    std::vector<std::shared_ptr<TweenState>> tweens_;
};

} // namespace Platform::UI
