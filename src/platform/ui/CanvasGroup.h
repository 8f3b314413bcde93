#pragma once
// A group alpha and interaction switch over every descendant of its object.
#include "platform/engine/Component.h"

namespace Platform {
class GameObject;
}

namespace Platform::UI {

class CanvasGroup : public Component {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    // Stops the walk up: groups above this one do not apply.
    bool ignoreParentGroups = false;

    // Product of the alphas of the enabled groups on the object and its parents.
    static float GroupAlpha(const GameObject& object);
    // False when an enabled group on the object or above switches interaction off.
    static bool GroupAllowsInteraction(const GameObject& object);
    // False when an enabled group on the object or above lets pointer rays through.
    static bool GroupBlocksRaycasts(const GameObject& object);

    std::string Describe() const override;
};

} // namespace Platform::UI
