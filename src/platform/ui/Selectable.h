#pragma once
// The base of the controls the player presses: an interactable flag separate from the
// component's enabled flag, and press and hover state.
#include "platform/engine/Component.h"
#include "platform/ui/PointerEvents.h"

namespace Platform::UI {

class Selectable : public Component, public PointerPressHandler, public PointerClickHandler,
                   public PointerHoverHandler {
public:
    bool interactable = true;

    // Interactable, enabled, active and not switched off by an enclosing group.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed_; }
    bool IsHovered() const { return hovered_; }

    void OnPointerDown(const PointerEventData&) override { pressed_ = IsInteractable(); }
    void OnPointerUp(const PointerEventData&) override { pressed_ = false; }
    void OnPointerEnter(const PointerEventData&) override { hovered_ = true; }
    void OnPointerExit(const PointerEventData&) override { hovered_ = false; }
    bool OnPointerClick(const PointerEventData& data) override;

protected:
    // Runs for a click that reached an interactable control.
    virtual void OnClicked(const PointerEventData& data) = 0;
    std::string StateText(const char* kind) const;
    void OnDisabled() override { pressed_ = hovered_ = false; }

private:
    bool pressed_ = false;
    bool hovered_ = false;
};

} // namespace Platform::UI
