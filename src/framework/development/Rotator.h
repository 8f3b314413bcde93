#pragma once
// A spinner: turns its object clockwise, as the viewer sees it, at rotationSpeed degrees per
// second of game time. Main thread (frame hook).
#include "platform/engine/Component.h"

namespace Ostrel::Development::MCM {

class Rotator : public Platform::Component {
public:
    float rotationSpeed = 5.0f;

protected:
    void OnFrame(float dt) override;
};

} // namespace Ostrel::Development::MCM
