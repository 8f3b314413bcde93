#pragma once
// Taps as the script driver and tests deliver them. The UI layer's controls implement TapTarget;
// the engine only finds the target on the tapped object.
#include <string>

namespace Platform {

class GameObject;
class Engine;

class TapTarget {
public:
    virtual ~TapTarget() = default;
    // Returns false when the control refused the tap (inactive, not interactable, under a scrim).
    virtual bool OnTap() = 0;
};

namespace Input {
// Taps the first tap target on the object; false when there is none or it refused.
bool Tap(GameObject& object);
// Taps the active object at "Root/Child/..."; false when it is missing or refused.
bool TapPath(Engine& engine, const std::string& path);
} // namespace Input

} // namespace Platform
