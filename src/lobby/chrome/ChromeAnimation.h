#pragma once
// Plays a named animation on a figure when its art has it. The lobby's art comes from content
// bundles, so a missing animation is logged and skipped instead of failing the caller (often an
// event's poster). Main thread only.
#include <string>

#include "platform/ui/AnimationState.h"

namespace Platform::UI {
class SkeletonAnimation;
}

namespace ChromeAnimation {

// The entry that started, or null when the figure or its art lacks the animation.
Platform::UI::TrackEntryPtr Play(Platform::UI::SkeletonAnimation* figure, const std::string& name, bool loop,
                                 int track = 0);
// Queues the animation behind what the track holds; null as above.
Platform::UI::TrackEntryPtr Queue(Platform::UI::SkeletonAnimation* figure, const std::string& name, bool loop,
                                  int track = 0);
bool Has(const Platform::UI::SkeletonAnimation* figure, const std::string& name);

} // namespace ChromeAnimation
