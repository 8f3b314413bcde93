#pragma once
// The hostess figure on the main row's persistent-sale button: its pose and its cycle of
// animations follow the sale's type, and the cycle repeats for as long as the figure lives.
// Main thread only; the cycle restarts from the completion of its last animation.
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/SkeletonData.h"

namespace Platform::UI {
class SkeletonAnimation;
}

class PersistentHostessAnimations : public Platform::Component {
public:
    static constexpr const char* IDLE = "Idle1";
    static constexpr const char* IDLE2 = "Idle2";
    static constexpr const char* COINFLIP = "CoinFlipping";

    Platform::UI::SkeletonAnimation* hostess = nullptr;
    Platform::UI::SkeletonDataPtr defaultPose;
    Platform::UI::SkeletonDataPtr powerPose;

    void StartAnimations(int saleType);
    void LoopAnimations(const std::vector<std::string>& names);

private:
    // Queues one round of the cycle on the cleared track.
    void QueueCycle(const std::vector<std::string>& names);
};
