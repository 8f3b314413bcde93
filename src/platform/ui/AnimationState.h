#pragma once
// Tracks of skeletal animations advanced by frame time. Each track plays one entry and holds a
// queue of entries that follow it; a queued entry starts `delay` seconds after the one before it
// started (a delay of 0 or less counts from that entry's end). Completion callbacks run from
// Update: per entry, then for the whole state; a looping entry completes at the end of every
// loop. A negative time scale plays backwards at the same pace, so completion comes at the same
// time. An unknown animation name raises std::invalid_argument. Main thread only.
#include <deque>
#include <map>
#include <memory>
#include <string>

#include "platform/ui/Listeners.h"
#include "platform/ui/SkeletonData.h"

namespace Platform::UI {

class TrackEntry {
public:
    static constexpr const char* kEmptyName = "<empty>";

    const std::string& AnimationName() const { return animation_; }
    bool IsEmptyAnimation() const { return empty_; }
    float Duration() const { return duration_; }
    int TrackIndex() const { return track_; }
    bool loop = false;
    float timeScale = 1;
    float Delay() const { return delay_; }
    // Seconds this entry has played (negative while its delay runs on an empty track).
    float TrackTime() const { return trackTime_; }
    void SetTrackTime(float t) { trackTime_ = t; }
    // Where in the animation the pose is: wraps for loops, holds at the end otherwise.
    float AnimationTime() const;
    int CompletedLoops() const { return completed_; }

    Listeners<TrackEntry&> Start;
    Listeners<TrackEntry&> Complete;
    Listeners<TrackEntry&> End;

private:
    friend class AnimationState;
    std::string animation_;
    bool empty_ = false;
    float duration_ = 0;
    int track_ = 0;
    float delay_ = 0;
    float trackTime_ = 0;
    int completed_ = 0;
    bool reversed_ = false;
};

using TrackEntryPtr = std::shared_ptr<TrackEntry>;

class AnimationState {
public:
    explicit AnimationState(SkeletonDataPtr data = nullptr) : data_(std::move(data)) {}

    float timeScale = 1;
    Listeners<TrackEntry&> Start;
    Listeners<TrackEntry&> Complete;
    Listeners<TrackEntry&> End;

    TrackEntryPtr SetAnimation(int track, const std::string& name, bool loop);
    TrackEntryPtr AddAnimation(int track, const std::string& name, bool loop, float delay);
    TrackEntryPtr SetEmptyAnimation(int track, float mixDuration);
    TrackEntryPtr AddEmptyAnimation(int track, float mixDuration, float delay);
    void ClearTrack(int track);
    void ClearTracks();
    TrackEntryPtr GetCurrent(int track) const;
    size_t QueuedCount(int track) const;

    void Update(float dt);
    const SkeletonDataPtr& Data() const { return data_; }

private:
    struct Track {
        TrackEntryPtr current;
        std::deque<TrackEntryPtr> queue;
    };
    TrackEntryPtr Make(int track, const std::string& name, bool loop, bool empty, float duration);
    void Begin(Track& track, TrackEntryPtr entry);
    void EndEntry(TrackEntry& entry);
    void AdvanceTrack(int index, float dt);
    void Enqueue(int track, TrackEntryPtr entry, float delay);

    SkeletonDataPtr data_;
    std::map<int, Track> tracks_;
};

} // namespace Platform::UI
