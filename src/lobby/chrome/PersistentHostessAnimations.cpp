/*
 * Picks a pose and a cycle of animations from the sale type and keeps the cycle going on the
 * hostess figure. StartAnimations makes the choice and LoopAnimations resets the figure. A single
 * name is simply looped on the track; several go to QueueCycle, whose completion callback queues
 * the next round.
 */
#include "lobby/chrome/PersistentHostessAnimations.h"

#include "lobby/chrome/ChromeAnimation.h"
#include "platform/engine/Weak.h"
#include "platform/ui/SkeletonAnimation.h"

namespace {

// The sale types of the persistent-sale button.
constexpr int NEW_PLAYER = 1;
constexpr int SPECIAL_DEAL = 2;
constexpr int LIMITED_TIME = 3;
constexpr int NEW_RELEASE = 4;
constexpr int BIG_DEAL = 5;

} // namespace

void PersistentHostessAnimations::StartAnimations(int saleType) {
    if (!hostess) return;
    // An unknown sale type keeps this fallback and loops IDLE2 in the default pose.
    std::vector<std::string> cycle{IDLE2};
    hostess->skeletonData = defaultPose;
    switch (saleType) {
    case NEW_PLAYER:
    case LIMITED_TIME:
        hostess->Initialize(true);
        ChromeAnimation::Play(hostess, IDLE2, true);
        break;
    // One coin flip, then two idles, before the flip comes round again.
    case SPECIAL_DEAL: cycle = {COINFLIP, IDLE2, IDLE2}; break;
    case NEW_RELEASE:
    case BIG_DEAL:
        // The pose is swapped before LoopAnimations calls Initialize(true), which rebuilds the
        // figure from the new data.
        hostess->skeletonData = powerPose;
        cycle = {IDLE, IDLE2};
        break;
    default: break;
    }
    LoopAnimations(cycle);
}

void PersistentHostessAnimations::LoopAnimations(const std::vector<std::string>& names) {
    if (!hostess) return;
    hostess->Initialize(true);
    hostess->State().ClearTracks();
    if (names.size() == 1) {
        ChromeAnimation::Play(hostess, names.front(), true);
        return;
    }
    QueueCycle(names);
}

// The figure's state is being advanced when the last animation completes, so the next round is
// queued on the same state rather than on a freshly initialised one.
void PersistentHostessAnimations::QueueCycle(const std::vector<std::string>& names) {
    Platform::UI::TrackEntryPtr last;
    // A name that yields no entry is skipped, and the round's end is watched on the last entry
    // that was queued. With no entry at all the cycle ends here.
    for (const auto& name : names)
        if (auto entry = ChromeAnimation::Queue(hostess, name, false)) last = entry;
    if (!last) return;
    Platform::Weak<PersistentHostessAnimations> self(this);
    last->Complete.Add([self, names](Platform::UI::TrackEntry&) {
        auto* owner = self.Get();
        if (!owner || !owner->hostess) return;
        owner->hostess->State().ClearTracks();
        owner->QueueCycle(names);
    });
}
