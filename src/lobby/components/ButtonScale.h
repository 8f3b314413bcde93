#pragma once
// A press-and-hover scale effect for a button: a click shrinks the target to `pressed` of its
// starting scale and springs it back; hovering shrinks it to `hover`, leaving restores it. Only
// an interactable button reacts, except that leaving always restores. The object's own transform
// and button are used when none is set. Main thread only.
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Weak.h"
#include "platform/ui/Listeners.h"
#include "platform/ui/PointerEvents.h"

namespace Platform::UI {
class Button;
}

class ButtonScale : public Platform::Component, public Platform::UI::PointerHoverHandler {
public:
    Platform::Weak<Platform::GameObject> tweenTarget;
    Platform::Weak<Platform::UI::Button> button;
    float pressed = 0.9f;
    float hover = 0.95f;
    float duration = 0.2f;
    // The target's scale when the component started.
    Platform::Vec3 mScale{1, 1, 1};
    bool mStarted = false;

    void OnPress();
    void OnPointerEnter(const Platform::UI::PointerEventData& data) override;
    void OnPointerExit(const Platform::UI::PointerEventData& data) override;

protected:
    void OnSceneStart() override;
    void OnDestroyed() override;

private:
    bool ButtonInteractable() const;
    void ScaleTo(float factor, float seconds);
    Platform::UI::ListenerId clickListener_ = 0;
};
