#pragma once
// A skeletal-animation figure on a scene object: its data, skin, time scale and animation
// state. Advanced in its frame hook, so completions come from frame time.
#include <string>

#include "platform/engine/Component.h"
#include "platform/ui/AnimationState.h"
#include "platform/ui/Color.h"

namespace Platform::UI {

class SkeletonAnimation : public Component {
public:
    SkeletonDataPtr skeletonData;
    // The material's description the figure is drawn with; empty: the art's own.
    std::string material;
    std::string initialSkinName = "default";
    // Played looping (or once) when initialised; empty for none.
    std::string startingAnimation;
    bool startingLoop = true;
    float timeScale = 1;
    // Tint of the whole figure.
    Color color = Color::White();

    // Makes a fresh state with the initial skin and starting animation. Without overwrite it
    // does nothing once initialised with the same data.
    void Initialize(bool overwrite);
    bool IsValid() const { return skeletonData != nullptr; }

    AnimationState& State() { return state_; }
    const AnimationState& State() const { return state_; }
    // Throws std::invalid_argument for a skin the data does not have.
    void SetSkin(const std::string& skin);
    const std::string& SkinName() const { return skin_; }
    // Puts every bone and slot back to the setup pose; the next update poses it again.
    void SetToSetupPose() { setupPose_ = true; }
    bool InSetupPose() const { return setupPose_; }

    std::string Describe() const override;

protected:
    void OnCreated() override;
    void OnFrame(float dt) override;

private:
    AnimationState state_;
    SkeletonDataPtr initialisedWith_;
    std::string skin_;
    bool setupPose_ = true;
};

} // namespace Platform::UI
