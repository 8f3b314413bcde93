#include "platform/ui/EventSystem.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/UIRuntime.h"

namespace Platform::UI {
namespace {

template <class T>
T* HandlerOn(GameObject& object) {
    for (auto& c : object.Components())
        if (c->IsActiveAndEnabled())
            if (auto* h = dynamic_cast<T*>(c.get())) return h;
    return nullptr;
}

template <class T>
GameObject* FindHandler(GameObject& start) {
    for (GameObject* o = &start; o; o = o->Parent())
        if (HandlerOn<T>(*o)) return o;
    return nullptr;
}

Vec2 Centre(const GameObject& object) {
    Rect r = object.Transform().WorldRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
}

GameObject* FindDragHandler(GameObject& start, const PointerEventData& data) {
    for (GameObject* o = &start; o; o = o->Parent())
        if (auto* h = HandlerOn<DragHandler>(*o); h && h->WantsDrag(data)) return o;
    return nullptr;
}

} // namespace

bool EventSystem::PointerDown(GameObject& object, int pointerId) {
    if (pointers_.count(pointerId)) return false;
    if (!multiTouchEnabled && !pointers_.empty()) return false;
    if (!Input::CanReach(object)) return false;
    Pointer p;
    p.data.pointerId = pointerId;
    p.data.position = p.data.pressPosition = Centre(object);
    p.data.pressObject = &object;
    GameObject* handler = FindHandler<PointerPressHandler>(object);
    p.pressHandler = handler;
    pointers_[pointerId] = p;
    if (handler) HandlerOn<PointerPressHandler>(*handler)->OnPointerDown(p.data);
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
        if (std::hypot(moved.x, moved.y) < dragThreshold || !pressed) return false;
        GameObject* handler = FindDragHandler(*pressed, p.data);
        if (!handler) return false;
        p.data.dragging = true;
        p.eligibleForClick = false;
        p.dragHandler = handler;
        // The drag starts with the whole movement since the press.
        PointerEventData begin = p.data;
        begin.delta = moved;
        HandlerOn<DragHandler>(*handler)->OnBeginDrag(begin);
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
    Pointer p = it->second;
    pointers_.erase(it);
    if (auto* o = p.pressHandler.Get())
        if (auto* h = HandlerOn<PointerPressHandler>(*o)) h->OnPointerUp(p.data);
    if (p.data.dragging) {
        if (auto* o = p.dragHandler.Get())
            if (auto* h = HandlerOn<DragHandler>(*o)) h->OnEndDrag(p.data);
        return false;
    }
    GameObject* pressed = p.data.pressObject.Get();
    // The press handler may have closed the dialog, or a scrim may have come up since the press.
    if (!p.eligibleForClick || !pressed || !Input::CanReach(*pressed)) return false;
    GameObject* handler = FindHandler<PointerClickHandler>(*pressed);
    return handler && HandlerOn<PointerClickHandler>(*handler)->OnPointerClick(p.data);
}

void EventSystem::PointerEnter(GameObject& object) {
    if (hovered_.Get() == &object) return;
    PointerExit();
    if (!Input::CanReach(object)) return;
    hovered_ = &object;
    PointerEventData data;
    data.position = Centre(object);
    if (auto* o = FindHandler<PointerHoverHandler>(object)) HandlerOn<PointerHoverHandler>(*o)->OnPointerEnter(data);
}

void EventSystem::PointerExit() {
    GameObject* object = hovered_.Get();
    hovered_.Reset();
    if (!object) return;
    PointerEventData data;
    data.position = Centre(*object);
    if (auto* o = FindHandler<PointerHoverHandler>(*object)) HandlerOn<PointerHoverHandler>(*o)->OnPointerExit(data);
}

namespace Input {

EventSystem& Current() {
    Engine* engine = Engine::Current();
    if (!engine) throw std::logic_error("No engine is running");
    return UIRuntime::For(*engine).input;
}

bool CanReach(const GameObject& object) {
    if (!object.ActiveInHierarchy() || object.IsDestroying()) return false;
    if (!CanvasGroup::GroupBlocksRaycasts(object)) return false;
    return !DrawOrder::IsUnderScrim(object);
}

bool Tap(GameObject& object, int pointerId) {
    auto& input = UIRuntime::For(object.Owner()).input;
    if (!input.PointerDown(object, pointerId)) return false;
    return input.PointerUp(pointerId);
}

bool TapPath(const std::string& path) {
    Engine* engine = Engine::Current();
    GameObject* object = engine ? engine->FindByPath(path) : nullptr;
    return object && Tap(*object);
}

bool PointerDown(GameObject& object, int pointerId) { return UIRuntime::For(object.Owner()).input.PointerDown(object, pointerId); }
bool PointerMove(Vec2 delta, int pointerId) { return Current().PointerMove(delta, pointerId); }
bool PointerUp(int pointerId) { return Current().PointerUp(pointerId); }
void PointerEnter(GameObject& object) { UIRuntime::For(object.Owner()).input.PointerEnter(object); }
void PointerExit(GameObject& object) {
    auto& input = UIRuntime::For(object.Owner()).input;
    if (input.Hovered() == &object) input.PointerExit();
}

bool Drag(GameObject& object, Vec2 delta, int steps, int pointerId) {
    auto& input = UIRuntime::For(object.Owner()).input;
    if (!input.PointerDown(object, pointerId)) return false;
    steps = steps < 1 ? 1 : steps;
    bool dragged = false;
    for (int i = 0; i < steps; ++i) dragged = input.PointerMove(delta * (1.0f / static_cast<float>(steps)), pointerId) || dragged;
    input.PointerUp(pointerId);
    return dragged;
}

bool PressBack() {
    auto& input = Current();
    if (input.backKey.Empty()) return false;
    input.backKey.Invoke();
    return true;
}

} // namespace Input
} // namespace Platform::UI
