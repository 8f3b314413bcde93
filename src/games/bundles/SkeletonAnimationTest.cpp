/*
 * Starts an animation by name on track 0 of the object's SkeletonAnimation, and does nothing when
 * the object has no such component.
 */
#include "games/bundles/SkeletonAnimationTest.h"

#include <stdexcept>

#include "framework/logging/OstrelLogger.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/SkeletonAnimation.h"

namespace Morrowgate::KestroCasino {

void SkeletonAnimationTest::SetAnimName(std::string name) {
    animName_ = std::move(name);
    StartAnimation();
}

void SkeletonAnimationTest::StartAnimation() {
    auto* graphic = GetComponent<Platform::UI::SkeletonAnimation>();
    if (!graphic) return;
    try {
        // Loop is read here, so set it before SetAnimName; changing it later takes effect at the
        // next StartAnimation.
        graphic->State().SetAnimation(0, animName_, Loop);
    } catch (const std::invalid_argument&) {
        // An animation the art does not have: nothing plays.
    } catch (const std::exception& e) {
        Ostrel::Logging::OstrelLogger::Error(std::string("Actual problem: ") + e.what());
    }
}

} // namespace Morrowgate::KestroCasino
