#pragma once
// One bookend of an event column (wing, intro, ring): once the event lobby's art reaches its
// figure it fades in and then idles; asked to, it fades out and switches itself off. Main thread
// only.
#include <string>

#include "platform/engine/Component.h"

namespace Platform::UI {
class SkeletonAnimation;
}

namespace Morrowgate::KestroCasino {

class AssetBundleSkeletonGraphic;

class BookendController : public Platform::Component {
public:
    std::string idleAnimation = "animation";
    std::string fadeInAnimation = "FadeIn";
    std::string fadeOutAnimation = "FadeOut";
    // Null: the figure and art copier on the bookend's own object.
    Platform::UI::SkeletonAnimation* graphic = nullptr;
    AssetBundleSkeletonGraphic* bundleGraphic = nullptr;

    void TriggerFadeOut();
    // The art has reached the figure.
    void OnArtAssigned();

protected:
    void OnSceneStart() override;

private:
    Platform::UI::SkeletonAnimation* Figure();
};

} // namespace Morrowgate::KestroCasino
