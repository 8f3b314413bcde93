/*
 * Ties skeleton data to an animation state that is rebuilt by Initialize and advanced each frame.
 * Created without data, a figure is left for a later Initialize call once the data is set.
 */
#include "platform/ui/SkeletonAnimation.h"

#include <stdexcept>

namespace Platform::UI {

void SkeletonAnimation::Initialize(bool overwrite) {
    // Sameness means the same shared object, not equal contents.
    if (!overwrite && initialisedWith_ && initialisedWith_ == skeletonData) return;
    initialisedWith_ = skeletonData;
    state_ = AnimationState(skeletonData);
    // The old skin may not exist in the new data, so it is cleared before the initial one is
    // applied.
    skin_.clear();
    setupPose_ = true;
    if (!skeletonData) return;
    if (!initialSkinName.empty()) SetSkin(initialSkinName);
    if (!startingAnimation.empty()) state_.SetAnimation(0, startingAnimation, startingLoop);
}

void SkeletonAnimation::SetSkin(const std::string& skin) {
    if (!skeletonData || !skeletonData->HasSkin(skin)) throw std::invalid_argument("Skin not found: " + skin);
    skin_ = skin;
}

void SkeletonAnimation::OnCreated() {
    if (skeletonData) Initialize(false);
}

void SkeletonAnimation::OnFrame(float dt) {
    state_.Update(dt * timeScale);
    // Without a current animation on track 0 the setup pose stays.
    if (state_.GetCurrent(0)) setupPose_ = false;
}

std::string SkeletonAnimation::Describe() const {
    auto current = state_.GetCurrent(0);
    if (!current) return {};
    std::string out = "anim \"" + current->AnimationName() + "\"";
    if (current->loop) out += " loop";
    if (!skin_.empty() && skin_ != "default") out += " skin \"" + skin_ + "\"";
    return out;
}

} // namespace Platform::UI
