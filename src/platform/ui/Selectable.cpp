/*
 * Gates clicks on the control's state, so that OnClicked in a derived class runs only while it is
 * interactable.
 */
#include "platform/ui/Selectable.h"

#include "platform/engine/GameObject.h"
#include "platform/ui/CanvasGroup.h"

namespace Platform::UI {

bool Selectable::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && CanvasGroup::GroupAllowsInteraction(Object());
}

bool Selectable::OnPointerClick(const PointerEventData& data) {
    if (!IsInteractable()) return false;
    OnClicked(data);
    return true;
}

std::string Selectable::StateText(const char* kind) const {
    std::string out = kind;
    // The control's own flag is reported ahead of the group's; a disabled component or inactive
    // object adds no text.
    if (!interactable) out += " not interactable";
    else if (!CanvasGroup::GroupAllowsInteraction(Object())) out += " not interactable (group)";
    return out;
}

} // namespace Platform::UI
