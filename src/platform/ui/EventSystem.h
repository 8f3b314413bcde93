#pragma once
// Pointer and key input as tests and the script driver deliver it. Every pointer lands at a
// screen point and goes to what the raycaster finds there (see Raycaster.h): a press goes to the
// nearest press handler on the hit object or above it; a release without a drag clicks when the
// release lands on the same click handler as the press; moving beyond the drag threshold starts
// a drag on the nearest drag handler that wants it, which is how a button inside a scroll view
// hands the drag to the scroll view. Calls that name an object aim at its centre, so whatever is
// drawn there (an opaque picture, a scrim) takes the pointer. Main thread only.
#include <map>
#include <string>

#include "platform/engine/Weak.h"
#include "platform/ui/Listeners.h"
#include "platform/ui/PointerEvents.h"

namespace Platform {
class Engine;
class GameObject;
} // namespace Platform

namespace Platform::UI {

class EventSystem {
public:
    explicit EventSystem(Engine& engine) : engine_(engine) {}

    // Pixels a pointer must move from its press before a drag starts.
    float dragThreshold = 10;
    // With multi-touch off only the first pointer down counts.
    bool multiTouchEnabled = false;
    // Android back key listeners.
    Listeners<> backKey;

    // False when the press landed on nothing or the pointer does not count.
    bool PointerDown(Vec2 point, int pointerId);
    bool PointerMove(Vec2 delta, int pointerId);
    // True when a control acted on the click.
    bool PointerUp(int pointerId);
    void PointerEnter(Vec2 point);
    void PointerExit();
    bool IsPressed(int pointerId) const { return pointers_.count(pointerId) > 0; }
    GameObject* Hovered() const { return hovered_.Get(); }

private:
    struct Pointer {
        PointerEventData data;
        Weak<GameObject> pressHandler;
        Weak<GameObject> clickHandler;
        Weak<GameObject> dragHandler;
        bool eligibleForClick = true;
    };
    Engine& engine_;
    std::map<int, Pointer> pointers_;
    Weak<GameObject> hovered_;
};

namespace Input {
// What a pointer at the point lands on, or null.
GameObject* HitAt(Vec2 point);
// True when a tap at the object's centre lands on the object or inside it.
bool CanReach(const GameObject& object);
// Press and release at the point; true when a control acted on the click.
bool TapAt(Vec2 point, int pointerId = 0);
// A tap at the object's centre.
bool Tap(GameObject& object, int pointerId = 0);
// A tap at the centre of the active object at "Root/Dialog/Ok"; false when nothing active is
// there or nothing acted.
bool TapPath(Engine& engine, const std::string& path);
bool TapPath(const std::string& path);
bool PointerDown(GameObject& object, int pointerId = 0);
bool PointerMove(Vec2 delta, int pointerId = 0);
bool PointerUp(int pointerId = 0);
void PointerEnter(GameObject& object);
void PointerExit(GameObject& object);
// Press at the centre, move by `delta` in `steps` equal moves, release; true when a drag took
// place.
bool Drag(GameObject& object, Vec2 delta, int steps = 4, int pointerId = 0);
// The Android back key; true when someone listened.
bool PressBack();
EventSystem& Current();
} // namespace Input

} // namespace Platform::UI
