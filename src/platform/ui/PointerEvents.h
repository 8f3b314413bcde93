#pragma once
// What a control can hear from the pointer. A component implements the interfaces it needs;
// the input system looks for them on the touched object and then on its parents.
#include "platform/engine/Math.h"
#include "platform/engine/Weak.h"

namespace Platform {
class GameObject;
}

namespace Platform::UI {

struct PointerEventData {
    int pointerId = 0;
    Vec2 position{0, 0};
    Vec2 pressPosition{0, 0};
    Vec2 delta{0, 0};
    bool dragging = false;
    Weak<GameObject> pressObject;
};

class PointerPressHandler {
public:
    virtual ~PointerPressHandler() = default;
    virtual void OnPointerDown(const PointerEventData& data) = 0;
    virtual void OnPointerUp(const PointerEventData& data) = 0;
    // The press moved past the drag threshold and became a drag (of whatever takes it).
    virtual void OnPressBecameDrag(const PointerEventData&) {}
};

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    // True when the control acted on the click (false: switched off, not interactable).
    virtual bool OnPointerClick(const PointerEventData& data) = 0;
};

class PointerHoverHandler {
public:
    virtual ~PointerHoverHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& data) = 0;
    virtual void OnPointerExit(const PointerEventData& data) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    // False hands the drag on to the next handler above (a scroll view around a button).
    virtual bool WantsDrag(const PointerEventData&) const { return true; }
    virtual void OnBeginDrag(const PointerEventData& data) = 0;
    virtual void OnDrag(const PointerEventData& data) = 0;
    virtual void OnEndDrag(const PointerEventData& data) = 0;
};

} // namespace Platform::UI
