#pragma once
// Pointer and key input as tests and the script driver deliver it. A press goes to the nearest
// press handler on the touched object or above it; a release without a drag clicks the nearest
// click handler; moving beyond the drag threshold starts a drag on the nearest drag handler that
// wants it, which is how a button inside a scroll view hands the drag to the scroll view.
// Nothing reaches an object that is inactive, behind a group that lets rays through, or under an
// active modal scrim drawn above it. Main thread only.
#include <map>
#include <string>

#include "platform/engine/Weak.h"
#include "platform/ui/Listeners.h"
#include "platform/ui/PointerEvents.h"

namespace Platform {
class GameObject;
}

namespace Platform::UI {

class EventSystem {
public:
    // Pixels a pointer must move from its press before a drag starts.
    float dragThreshold = 10;
    // With multi-touch off only the first pointer down counts.
    bool multiTouchEnabled = false;
    // Android back key listeners.
    Listeners<> backKey;

    bool PointerDown(GameObject& object, int pointerId);
    bool PointerMove(Vec2 delta, int pointerId);
    bool PointerUp(int pointerId);
    void PointerEnter(GameObject& object);
    void PointerExit();
    bool IsPressed(int pointerId) const { return pointers_.count(pointerId) > 0; }
    GameObject* Hovered() const { return hovered_.Get(); }

private:
    struct Pointer {
        PointerEventData data;
        Weak<GameObject> pressHandler;
        Weak<GameObject> dragHandler;
        bool eligibleForClick = true;
    };
    std::map<int, Pointer> pointers_;
    Weak<GameObject> hovered_;
};

namespace Input {
// True when a pointer can reach the object at all (active, not behind a ray-passing group, not
// under a modal scrim drawn above it). Controls add their own enabled and interactable rules.
bool CanReach(const GameObject& object);
// Press and release on the object; true when a control acted on the click.
bool Tap(GameObject& object, int pointerId = 0);
// A tap by path ("Root/Dialog/Ok"); false when nothing active is there or nothing acted.
bool TapPath(const std::string& path);
bool PointerDown(GameObject& object, int pointerId = 0);
bool PointerMove(Vec2 delta, int pointerId = 0);
bool PointerUp(int pointerId = 0);
void PointerEnter(GameObject& object);
void PointerExit(GameObject& object);
// Press, move by `delta` in `steps` equal moves, release; true when a drag took place.
bool Drag(GameObject& object, Vec2 delta, int steps = 4, int pointerId = 0);
// The Android back key; true when someone listened.
bool PressBack();
EventSystem& Current();
} // namespace Input

} // namespace Platform::UI
