#pragma once
// An on/off control; a click flips it. The optional graphic object shows while it is on.
#include "platform/engine/Weak.h"
#include "platform/ui/Listeners.h"
#include "platform/ui/Selectable.h"

namespace Platform {
class GameObject;
}

namespace Platform::UI {

class Toggle : public Selectable {
public:
    Listeners<bool> onValueChanged;
    Weak<GameObject> graphic;

    bool IsOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    std::string Describe() const override { return StateText(isOn_ ? "toggle on" : "toggle off"); }

protected:
    void OnClicked(const PointerEventData&) override { SetIsOn(!isOn_); }

private:
    void ShowGraphic();
    bool isOn_ = false;
};

} // namespace Platform::UI
