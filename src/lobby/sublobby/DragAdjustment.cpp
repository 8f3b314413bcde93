#include "lobby/sublobby/DragAdjustment.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/ui/EventSystem.h"

namespace Morrowgate::KestroCasino {

void DragAdjustment::OnCreated() {
    auto& input = Platform::UI::Input::Current();
    const float scaled = Owner().Screen().dpi * input.dragThreshold / PIXEL_DENSITY;
    // A nonsense density (negative, not a number) leaves the threshold as it is.
    if (!std::isfinite(scaled)) return;
    input.dragThreshold = std::max(input.dragThreshold, std::trunc(scaled));
}

} // namespace Morrowgate::KestroCasino
