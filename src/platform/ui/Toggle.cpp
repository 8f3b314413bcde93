/*
 * Holds the on/off state and mirrors it on the graphic object before listeners hear of a change,
 * so they already see the new state.
 */
#include "platform/ui/Toggle.h"

#include "platform/engine/GameObject.h"

namespace Platform::UI {

void Toggle::SetIsOn(bool on) {
    if (on == isOn_) return;
    SetIsOnWithoutNotify(on);
    onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
    isOn_ = on;
    ShowGraphic();
}

void Toggle::ShowGraphic() {
    if (auto* g = graphic.Get()) g->SetActive(isOn_);
}

} // namespace Platform::UI
