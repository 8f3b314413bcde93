#pragma once
// A scroll view: a content rectangle moved inside a viewport by drags or by its normalised
// position (0,0 bottom-left to 1,1 top-right). Clamped: the content never leaves the viewport.
#include "platform/engine/Component.h"
#include "platform/engine/Weak.h"
#include "platform/ui/Listeners.h"
#include "platform/ui/PointerEvents.h"

namespace Platform {
class GameObject;
}

namespace Platform::UI {

class ScrollRect : public Component, public DragHandler {
public:
    Weak<GameObject> content;
    // The own object when not set.
    Weak<GameObject> viewport;
    bool horizontal = true;
    bool vertical = true;
    Listeners<Vec2> onValueChanged;

    // An axis whose content fits in the viewport reads 0.
    Vec2 NormalizedPosition() const;
    void SetNormalizedPosition(Vec2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, NormalizedPosition().y}); }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({NormalizedPosition().x, y}); }
    bool IsDragging() const { return dragging_; }

    void OnBeginDrag(const PointerEventData&) override { dragging_ = true; }
    void OnDrag(const PointerEventData& data) override;
    void OnEndDrag(const PointerEventData&) override { dragging_ = false; }

    std::string Describe() const override;

private:
    GameObject* View() const;
    bool dragging_ = false;
};

} // namespace Platform::UI
