#pragma once
// Scales the input system's drag threshold with the screen's density once, when created, so a
// drag needs the same physical distance on every screen. Place one per scene: a second one
// would scale the already scaled threshold again. Main thread only.
#include "platform/engine/Component.h"

namespace Morrowgate::KestroCasino {

class DragAdjustment : public Platform::Component {
public:
    static constexpr int PIXEL_DENSITY = 160;

protected:
    void OnCreated() override;
};

} // namespace Morrowgate::KestroCasino
