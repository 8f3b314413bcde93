/*
 * Turns each request into a tween state made of two closures: one records the start value when the
 * tween begins, the other blends it with the end value and writes the result to the object or
 * component. Starting a tween creates the engine's UIRuntime if there is none, while killing and
 * counting only look for an existing one and otherwise give 0.
 */
#include "platform/ui/Tweens.h"

#include <memory>

#include "platform/engine/Engine.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UIRuntime.h"

namespace Platform::UI::Tweens {
namespace {

// The flag separates a tween that never had a target from one whose target has died; the weak
// reference is null in both cases.
std::shared_ptr<TweenState> NewTween(GameObject* target, float duration) {
    auto t = std::make_shared<TweenState>();
    if (target) {
        t->target = target;
        t->hasTarget = true;
    }
    t->duration = duration;
    return t;
}

TweenHandle Start(Engine& engine, std::shared_ptr<TweenState> t) { return UIRuntime::For(engine).tweens.Add(std::move(t)); }

// A tween between a start value read at begin and a fixed end value.
template <class V, class Get, class Set>
TweenHandle Between(GameObject& target, V to, float duration, Get get, Set set) {
    // V is deduced from the end value, so the start value read later is converted to that same
    // type.
    auto t = NewTween(&target, duration);
    // Lambdas capture copies, so the start value lives in shared storage where what begin writes
    // is visible to apply.
    auto from = std::make_shared<V>();
    Weak<GameObject> weak(&target);
    t->begin = [weak, from, get] {
        if (auto* o = weak.Get()) *from = get(*o);
    };
    t->apply = [weak, from, to, set](float p) {
        if (auto* o = weak.Get()) set(*o, *from, to, p);
    };
    return Start(target.Owner(), std::move(t));
}

// From 10 to 20 at p 0.25 this gives 12.5. Progress is not clamped, so a p above 1 goes past b.
float Mix(float a, float b, float p) { return a + (b - a) * p; }
Vec2 Mix(Vec2 a, Vec2 b, float p) { return {Mix(a.x, b.x, p), Mix(a.y, b.y, p)}; }
Vec3 Mix(Vec3 a, Vec3 b, float p) { return {Mix(a.x, b.x, p), Mix(a.y, b.y, p), Mix(a.z, b.z, p)}; }

} // namespace

TweenHandle Move(GameObject& target, Vec2 to, float duration) {
    return Between(target, to, duration, [](GameObject& o) { return o.Transform().WorldPosition(); },
                   [](GameObject& o, Vec2 a, Vec2 b, float p) { o.Transform().SetWorldPosition(Mix(a, b, p)); });
}

TweenHandle MoveAnchored(GameObject& target, Vec2 to, float duration) {
    return Between(target, to, duration, [](GameObject& o) { return o.Transform().anchoredPosition; },
                   [](GameObject& o, Vec2 a, Vec2 b, float p) { o.Transform().anchoredPosition = Mix(a, b, p); });
}

TweenHandle LocalMoveX(GameObject& target, float x, float duration) {
    // Touches x alone, so y stays free for other code to change while this runs.
    return Between(target, x, duration, [](GameObject& o) { return o.Transform().anchoredPosition.x; },
                   [](GameObject& o, float a, float b, float p) { o.Transform().anchoredPosition.x = Mix(a, b, p); });
}

TweenHandle Scale(GameObject& target, Vec3 to, float duration) {
    return Between(target, to, duration, [](GameObject& o) { return o.Transform().localScale; },
                   [](GameObject& o, Vec3 a, Vec3 b, float p) { o.Transform().localScale = Mix(a, b, p); });
}

TweenHandle Scale(GameObject& target, float uniform, float duration) {
    // All three axes get the factor, z included.
    return Scale(target, Vec3{uniform, uniform, uniform}, duration);
}

TweenHandle Rotate(GameObject& target, float degrees, float duration) {
    // Blends the plain numbers and does not look for the shorter way round: from 350 to 10 it
    // turns back through 180.
    return Between(target, degrees, duration, [](GameObject& o) { return o.Transform().rotation; },
                   [](GameObject& o, float a, float b, float p) { o.Transform().rotation = Mix(a, b, p); });
}

namespace {
// Ties the tween to the component as well as its object: removing the component ends the fade
// though the object lives on, and KillTweensOf on the object still finds it. The downcasts hold
// because the weak reference is made from a C.
template <class C, class Get, class Set>
TweenHandle FadeComponent(C& target, float alpha, float duration, Get get, Set set) {
    auto t = NewTween(&target.Object(), duration);
    t->targetComponent = Weak<Component>(&target);
    t->hasComponent = true;
    auto from = std::make_shared<float>(0);
    Weak<Component> weak(&target);
    t->begin = [weak, from, get] {
        if (auto* c = weak.Get()) *from = get(static_cast<C&>(*c));
    };
    t->apply = [weak, from, alpha, set](float p) {
        if (auto* c = weak.Get()) set(static_cast<C&>(*c), Mix(*from, alpha, p));
    };
    return Start(target.Owner(), std::move(t));
}
} // namespace

TweenHandle Fade(Graphic& target, float alpha, float duration) {
    return FadeComponent(target, alpha, duration, [](Graphic& g) { return g.color.a; }, [](Graphic& g, float a) { g.color.a = a; });
}

TweenHandle Fade(CanvasGroup& target, float alpha, float duration) {
    return FadeComponent(target, alpha, duration, [](CanvasGroup& g) { return g.alpha; }, [](CanvasGroup& g, float a) { g.alpha = a; });
}

// Unlike the other tweens, the start value is fixed at the call, so no begin step is set. Without
// an owner the current engine is used, the call throws if there is none, and KillTweensOf cannot
// reach the tween; only its handle or KillAll ends it early.
TweenHandle Value(float from, float to, float duration, std::function<void(float)> onUpdate, GameObject* owner) {
    Engine* engine = owner ? &owner->Owner() : Engine::Current();
    if (!engine) throw std::logic_error("No engine is running");
    auto t = NewTween(owner, duration);
    // An empty onUpdate is allowed: the tween then only measures time until its completion
    // callback.
    t->apply = [from, to, onUpdate = std::move(onUpdate)](float p) {
        if (onUpdate) onUpdate(Mix(from, to, p));
    };
    return Start(*engine, std::move(t));
}

int KillTweensOf(GameObject& target, bool complete) {
    // Find rather than For, so that killing tweens during shutdown does not create a new runtime.
    auto* runtime = UIRuntime::Find(target.Owner());
    return runtime ? runtime->tweens.KillTarget(target, complete) : 0;
}

size_t ActiveCount() {
    Engine* engine = Engine::Current();
    auto* runtime = engine ? UIRuntime::Find(*engine) : nullptr;
    return runtime ? runtime->tweens.ActiveCount() : 0;
}

} // namespace Platform::UI::Tweens
