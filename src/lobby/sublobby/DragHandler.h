#pragma once
// The drag of a favourite in edit mode: once its 0.25 s hold is done, a copy of the button
// follows the pointer above everything while the button keeps its place in the strip; any
// other drag goes on to the strip's scroll view. Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Weak.h"
#include "platform/ui/PointerEvents.h"

namespace Platform::UI {
class ScrollRect;
}

namespace Morrowgate::KestroCasino {

class GameButton;

class DragHandler : public Platform::Component, public Platform::UI::DragHandler {
public:
    Platform::Weak<Platform::GameObject> m_DraggingIcon;
    Platform::Weak<Platform::GameObject> m_DraggingPlane;
    Platform::UI::PointerEventData eventData;
    GameButton* gameButton = nullptr;

    void OnBeginDrag(const Platform::UI::PointerEventData& data) override;
    void OnDrag(const Platform::UI::PointerEventData& data) override;
    void OnEndDrag(const Platform::UI::PointerEventData& data) override;
    // Removes the copy that follows the pointer, when there is one.
    void DropIcon();

    // The first T on the object or its nearest ancestor that has one; null for none.
    template <class T>
    static T* FindInParents(Platform::GameObject* object);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    bool CanDrag() const;
    void SetDraggedPosition(const Platform::UI::PointerEventData& data);
    bool forwarding_ = false;
};

template <class T>
T* DragHandler::FindInParents(Platform::GameObject* object) {
    for (auto* o = object; o; o = o->Parent())
        if (auto* found = o->GetComponent<T>()) return found;
    return nullptr;
}

} // namespace Morrowgate::KestroCasino
