#pragma once
// Plays a named animation on its object's skeleton-animation graphic when the name is set:
// a tool for trying downloaded animations. Main thread only.
#include <string>

#include "platform/engine/Component.h"

namespace Morrowgate::KestroCasino {

class SkeletonAnimationTest : public Platform::Component {
public:
    bool Loop = false;

    const std::string& AnimName() const { return animName_; }
    void SetAnimName(std::string name);
    void StartAnimation();

private:
    std::string animName_;
};

} // namespace Morrowgate::KestroCasino
