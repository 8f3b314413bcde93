#include "framework/development/Rotator.h"

#include "platform/engine/GameObject.h"

namespace Ostrel::Development::MCM {

void Rotator::OnFrame(float dt) {
    // The transform's angle grows counter-clockwise, so clockwise is downwards.
    Object().Transform().rotation -= rotationSpeed * dt;
}

} // namespace Ostrel::Development::MCM
