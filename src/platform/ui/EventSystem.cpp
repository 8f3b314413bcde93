/*
 * Turns screen points into calls on UI handlers. A press raycasts once, climbs the parents for its
 * press and click handlers, and stores them in pointers_ under the pointer id; later moves and the
 * release look that record up and do nothing without it. A move past the threshold turns the press
 * into a drag, which rules out the click. Objects are remembered through weak references because
 * handlers may destroy them between events. The Input functions are shortcuts that pick an
 * engine's EventSystem and aim at object centres.
 */
#include "platform/ui/EventSystem.h"

#include <cmath>
#include <stdexcept>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/Raycaster.h"
#include "platform/ui/UIRuntime.h"

namespace Platform::UI {
namespace {

// Takes the first match in component order; disabled or inactive components are passed over.
template <class T>
T* HandlerOn(GameObject& object) {
    for (auto& c : object.Components())
        if (c->IsActiveAndEnabled())
            if (auto* h = dynamic_cast<T*>(c.get())) return h;
    return nullptr;
}

// Press, release and hover reach every handler on the object, as a button and an animation or
// a press effect beside it all hear the pointer.
template <class T, class Call>
void EachHandler(GameObject& object, Call call) {
    // The matches are collected before the first call, so a handler may add or remove components
    // without disturbing the loop. Weak references skip those destroyed meanwhile, but one merely
    // disabled by an earlier handler is still called.
    std::vector<Weak<Component>> handlers;
    for (auto& c : object.Components())
        if (c->IsActiveAndEnabled() && dynamic_cast<T*>(c.get())) handlers.emplace_back(c.get());
    for (auto& weak : handlers)
        if (auto* c = weak.Get()) call(*dynamic_cast<T*>(c));
}

// The search begins at the object itself. A null start yields null, which PointerUp relies on when
// its raycast finds nothing.
template <class T>
GameObject* FindHandler(GameObject* start) {
    for (GameObject* o = start; o; o = o->Parent())
        if (HandlerOn<T>(*o)) return o;
    return nullptr;
}

// A handler that declines the drag does not end the search; the climb goes on to the parents.
GameObject* FindDragHandler(GameObject& start, const PointerEventData& data) {
    for (GameObject* o = &start; o; o = o->Parent())
        if (auto* h = HandlerOn<DragHandler>(*o); h && h->WantsDrag(data)) return o;
    return nullptr;
}

} // namespace

bool EventSystem::PointerDown(Vec2 point, int pointerId) {
    // An id that is already down must be released before it can press again.
    if (pointers_.count(pointerId)) return false;
    if (!multiTouchEnabled && !pointers_.empty()) return false;
    GameObject* hit = Raycaster::Hit(engine_, point);
    if (!hit) return false;
    Pointer p;
    p.data.pointerId = pointerId;
    p.data.position = p.data.pressPosition = point;
    p.data.pressObject = hit;
    GameObject* handler = FindHandler<PointerPressHandler>(hit);
    p.pressHandler = handler;
    p.clickHandler = FindHandler<PointerClickHandler>(hit);
    // Stored before the handlers run, so they already see the pointer as pressed. They receive the
    // local copy's data, which outlives the map entry if a handler releases the pointer.
    pointers_[pointerId] = p;
    if (handler) EachHandler<PointerPressHandler>(*handler, [&](PointerPressHandler& h) { h.OnPointerDown(p.data); });
    // The press counts even when no handler was found, since something was hit.
    return true;
}

bool EventSystem::PointerMove(Vec2 delta, int pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return false;
    Pointer& p = it->second;
    p.data.position = p.data.position + delta;
    p.data.delta = delta;
    GameObject* pressed = p.data.pressObject.Get();
    if (!p.data.dragging) {
        Vec2 moved = p.data.position - p.data.pressPosition;
        // Measured as straight distance from the press, not along the path. With a threshold of
        // 10, a total move of (6, 8) is exactly 10 and starts the drag.
        if (std::hypot(moved.x, moved.y) < dragThreshold || !pressed) return false;
        GameObject* handler = FindDragHandler(*pressed, p.data);
        // Without a taker the press stays a possible click, and the next move past the threshold
        // asks again.
        if (!handler) return false;
        p.data.dragging = true;
        p.eligibleForClick = false;
        p.dragHandler = handler;
        // Press handlers hear of the change before the drag handler gets OnBeginDrag; they still
        // get OnPointerUp at the release.
        if (auto* o = p.pressHandler.Get())
            EachHandler<PointerPressHandler>(*o, [&](PointerPressHandler& h) { h.OnPressBecameDrag(p.data); });
        // The drag starts with the whole movement since the press.
        PointerEventData begin = p.data;
        begin.delta = moved;
        HandlerOn<DragHandler>(*handler)->OnBeginDrag(begin);
        // Looked up again because OnBeginDrag may have destroyed or disabled the handler. The
        // first OnDrag repeats the whole movement, so no distance is lost to the threshold.
        if (auto* h = p.dragHandler.Get() ? HandlerOn<DragHandler>(*p.dragHandler.Get()) : nullptr) h->OnDrag(begin);
        return true;
    }
    if (auto* o = p.dragHandler.Get())
        if (auto* h = HandlerOn<DragHandler>(*o)) h->OnDrag(p.data);
    return true;
}

bool EventSystem::PointerUp(int pointerId) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return false;
    // Copied and erased before any handler runs, so handlers see the id as released and may press
    // it again.
    Pointer p = it->second;
    pointers_.erase(it);
    if (auto* o = p.pressHandler.Get())
        EachHandler<PointerPressHandler>(*o, [&](PointerPressHandler& h) { h.OnPointerUp(p.data); });
    if (p.data.dragging) {
        if (auto* o = p.dragHandler.Get())
            if (auto* h = HandlerOn<DragHandler>(*o)) h->OnEndDrag(p.data);
        // A drag's release reports false, even though OnEndDrag was delivered.
        return false;
    }
    if (!p.eligibleForClick) return false;
    // The press may have closed the dialog, or a scrim may have come up since: the release must
    // land on the control that was pressed.
    GameObject* clicked = FindHandler<PointerClickHandler>(Raycaster::Hit(engine_, p.data.position));
    if (!clicked || clicked != p.clickHandler.Get()) return false;
    // Only the first click handler on the object gets the click, unlike presses, which reach all
    // of them.
    return HandlerOn<PointerClickHandler>(*clicked)->OnPointerClick(p.data);
}

void EventSystem::PointerEnter(Vec2 point) {
    GameObject* hit = Raycaster::Hit(engine_, point);
    // Compares the hit object, not its hover handler: moving between two children of one handler
    // sends that handler an exit and then an enter.
    if (hit && hovered_.Get() == hit) return;
    PointerExit();
    if (!hit) return;
    hovered_ = hit;
    PointerEventData data;
    data.position = point;
    if (auto* o = FindHandler<PointerHoverHandler>(hit))
        EachHandler<PointerHoverHandler>(*o, [&](PointerHoverHandler& h) { h.OnPointerEnter(data); });
}

// The hover is cleared before handlers run, so Hovered() is already null inside OnPointerExit. A
// destroyed object gets no exit call. The reported position is the object's centre, as the caller
// passes none.
void EventSystem::PointerExit() {
    GameObject* object = hovered_.Get();
    hovered_.Reset();
    if (!object) return;
    PointerEventData data;
    data.position = Raycaster::Centre(*object);
    if (auto* o = FindHandler<PointerHoverHandler>(object))
        EachHandler<PointerHoverHandler>(*o, [&](PointerHoverHandler& h) { h.OnPointerExit(data); });
}

namespace Input {
namespace {

// Input functions that take neither an object nor an engine throw through here when no engine
// runs, except TapPath, which returns false.
Engine& RunningEngine() {
    Engine* engine = Engine::Current();
    if (!engine) throw std::logic_error("No engine is running");
    return *engine;
}

} // namespace

EventSystem& Current() { return UIRuntime::For(RunningEngine()).input; }

GameObject* HitAt(Vec2 point) { return Raycaster::Hit(RunningEngine(), point); }

// A hit on a descendant counts, such as the label inside a button; a hit on a parent or on
// something drawn over the centre does not.
bool CanReach(const GameObject& object) {
    GameObject* hit = Raycaster::Hit(object.Owner(), Raycaster::Centre(object));
    return hit && (hit == &object || hit->IsChildOf(&object));
}

bool TapAt(Vec2 point, int pointerId) {
    auto& input = Current();
    if (!input.PointerDown(point, pointerId)) return false;
    return input.PointerUp(pointerId);
}

bool Tap(GameObject& object, int pointerId) {
    auto& input = UIRuntime::For(object.Owner()).input;
    if (!input.PointerDown(Raycaster::Centre(object), pointerId)) return false;
    return input.PointerUp(pointerId);
}

bool TapPath(Engine& engine, const std::string& path) {
    GameObject* object = engine.FindByPath(path);
    return object && Tap(*object);
}

bool TapPath(const std::string& path) {
    Engine* engine = Engine::Current();
    return engine && TapPath(*engine, path);
}

// Uses the object's own engine, while PointerMove and PointerUp use the running one, so a press
// and its release pair up only when both are the same engine.
bool PointerDown(GameObject& object, int pointerId) {
    return UIRuntime::For(object.Owner()).input.PointerDown(Raycaster::Centre(object), pointerId);
}
bool PointerMove(Vec2 delta, int pointerId) { return Current().PointerMove(delta, pointerId); }
bool PointerUp(int pointerId) { return Current().PointerUp(pointerId); }
void PointerEnter(GameObject& object) { UIRuntime::For(object.Owner()).input.PointerEnter(Raycaster::Centre(object)); }
// Ignored when the pointer hovers elsewhere, so leaving one object cannot end another's hover.
void PointerExit(GameObject& object) {
    auto& input = UIRuntime::For(object.Owner()).input;
    if (GameObject* hovered = input.Hovered(); hovered && (hovered == &object || hovered->IsChildOf(&object)))
        input.PointerExit();
}

bool Drag(GameObject& object, Vec2 delta, int steps, int pointerId) {
    auto& input = UIRuntime::For(object.Owner()).input;
    if (!input.PointerDown(Raycaster::Centre(object), pointerId)) return false;
    steps = steps < 1 ? 1 : steps;
    bool dragged = false;
    // PointerMove stands left of the || so that it runs on every step. With a threshold of 10, a
    // delta of 30 in 4 steps moves 7.5 each time, so the drag starts on the second step with a
    // delta of 15.
    for (int i = 0; i < steps; ++i) dragged = input.PointerMove(delta * (1.0f / static_cast<float>(steps)), pointerId) || dragged;
    input.PointerUp(pointerId);
    return dragged;
}

// Reports only that listeners existed, not whether they acted.
bool PressBack() {
    auto& input = Current();
    if (input.backKey.Empty()) return false;
    input.backKey.Invoke();
    return true;
}

} // namespace Input
} // namespace Platform::UI
