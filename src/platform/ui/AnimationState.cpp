/*
 * Advances numbered animation tracks by frame time and raises start, complete and end events on
 * the way. Make builds an entry, which either becomes the track's current one through Begin or
 * waits in its queue through Enqueue; Update then moves each track on with AdvanceTrack. Listeners
 * run in the middle of these steps and may call back into the same state, so the code looks tracks
 * up in tracks_ again after a callback and holds entries by shared pointer.
 */
#include "platform/ui/AnimationState.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include <stdexcept>

namespace Platform::UI {

// The result stays within 0 to duration_. With a duration of 2 and a track time of 5, a loop gives
// 1 and a single play holds at 2; played backwards these become 1 and 0.
float TrackEntry::AnimationTime() const {
    if (duration_ <= 0) return 0;
    float t = trackTime_ < 0 ? 0 : trackTime_;
    float forward = loop ? std::fmod(t, duration_) : std::min(t, duration_);
    return reversed_ ? duration_ - forward : forward;
}

TrackEntryPtr AnimationState::Make(int track, const std::string& name, bool loop, bool empty, float duration) {
    if (track < 0) throw std::invalid_argument("track must be >= 0");
    auto e = std::make_shared<TrackEntry>();
    e->track_ = track;
    e->loop = loop;
    e->empty_ = empty;
    if (empty) {
        e->animation_ = TrackEntry::kEmptyName;
        e->duration_ = duration < 0 ? 0 : duration;
    } else {
        if (!data_) throw std::invalid_argument("Animation not found: " + name + " (no skeleton data)");
        e->animation_ = name;
        e->duration_ = data_->Duration(name);
    }
    return e;
}

// The entry's own listeners hear the event before those of the whole state.
void AnimationState::EndEntry(TrackEntry& entry) {
    entry.End.Invoke(entry);
    End.Invoke(entry);
}

void AnimationState::Begin(Track& track, TrackEntryPtr entry) {
    track.current = std::move(entry);
    // A Start listener may replace track.current, so this extra reference keeps the entry alive
    // until both events have run.
    TrackEntryPtr keep = track.current;
    keep->Start.Invoke(*keep);
    Start.Invoke(*keep);
}

TrackEntryPtr AnimationState::SetAnimation(int track, const std::string& name, bool loop) {
    // Built before the track is touched: an invalid index or name throws here and leaves the
    // playing entry and its queue as they were.
    auto entry = Make(track, name, loop, false, 0);
    Track& t = tracks_[track];
    // Replacing drops what was queued behind the old entry.
    t.queue.clear();
    // The slot is emptied before the End event, so listeners find no current entry. They may also
    // clear the track, which is why the next line looks it up afresh instead of using t.
    if (auto old = std::exchange(t.current, nullptr)) EndEntry(*old);
    Begin(tracks_[track], entry);
    return entry;
}

void AnimationState::Enqueue(int track, TrackEntryPtr entry, float delay) {
    Track& t = tracks_[track];
    TrackEntryPtr last = !t.queue.empty() ? t.queue.back() : t.current;
    // With nothing to follow, the entry becomes current at once and its Start event fires now; the
    // delay is played as negative track time, from -delay up to 0.
    if (!last) {
        entry->delay_ = delay > 0 ? delay : 0;
        entry->trackTime_ = -entry->delay_;
        Begin(t, entry);
        return;
    }
    // A delay of 0 or less is measured from the end of the entry before: after one lasting 2
    // seconds, -0.5 gives a start at 1.5. The result never drops below 0.
    entry->delay_ = delay > 0 ? delay : last->duration_ + delay;
    if (entry->delay_ < 0) entry->delay_ = 0;
    t.queue.push_back(entry);
}

TrackEntryPtr AnimationState::AddAnimation(int track, const std::string& name, bool loop, float delay) {
    auto entry = Make(track, name, loop, false, 0);
    Enqueue(track, entry, delay);
    return entry;
}

TrackEntryPtr AnimationState::SetEmptyAnimation(int track, float mixDuration) {
    auto entry = Make(track, {}, false, true, mixDuration);
    Track& t = tracks_[track];
    t.queue.clear();
    if (auto old = std::exchange(t.current, nullptr)) EndEntry(*old);
    Begin(tracks_[track], entry);
    return entry;
}

TrackEntryPtr AnimationState::AddEmptyAnimation(int track, float mixDuration, float delay) {
    auto entry = Make(track, {}, false, true, mixDuration);
    Enqueue(track, entry, delay);
    return entry;
}

void AnimationState::ClearTrack(int track) {
    auto it = tracks_.find(track);
    if (it == tracks_.end()) return;
    // Taken out of the map before the End event, so a listener that starts a new animation on this
    // index gets a fresh track. Queued entries are dropped without any event.
    Track t = std::move(it->second);
    tracks_.erase(it);
    if (t.current) EndEntry(*t.current);
}

void AnimationState::ClearTracks() {
    std::vector<int> indexes;
    for (auto& [i, t] : tracks_) indexes.push_back(i);
    for (int i : indexes) ClearTrack(i);
}

TrackEntryPtr AnimationState::GetCurrent(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? nullptr : it->second.current;
}

size_t AnimationState::QueuedCount(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() ? 0 : it->second.queue.size();
}

void AnimationState::Update(float dt) {
    // Indexes are copied first because callbacks may add or erase tracks during the pass;
    // AdvanceTrack skips an index that has gone.
    std::vector<int> indexes;
    for (auto& [i, t] : tracks_) indexes.push_back(i);
    for (int i : indexes) AdvanceTrack(i, dt);
}

void AnimationState::AdvanceTrack(int index, float dt) {
    auto it = tracks_.find(index);
    if (it == tracks_.end() || !it->second.current) return;
    TrackEntryPtr entry = it->second.current;
    float step = dt * timeScale * entry->timeScale;
    entry->reversed_ = step < 0;
    entry->trackTime_ += std::fabs(step);
    float after = entry->trackTime_;

    // Completions between the old and the new track time, each in turn.
    if (entry->duration_ > 0 && after > 0) {
        // Counts the completions reached so far: a loop of 2 seconds at track time 5 is due 2, so
        // a long frame raises each missed one in turn. Without looping the count stops at 1.
        int due = entry->loop ? static_cast<int>(std::floor(after / entry->duration_))
                              : (after >= entry->duration_ ? 1 : 0);
        while (entry->completed_ < due) {
            ++entry->completed_;
            entry->Complete.Invoke(*entry);
            Complete.Invoke(*entry);
            // A callback may have replaced or cleared the track.
            auto again = tracks_.find(index);
            if (again == tracks_.end() || again->second.current != entry) return;
        }
    } else if (entry->duration_ <= 0 && after >= 0 && entry->completed_ == 0) {
        ++entry->completed_;
        entry->Complete.Invoke(*entry);
        Complete.Invoke(*entry);
        auto again = tracks_.find(index);
        if (again == tracks_.end() || again->second.current != entry) return;
    }

    it = tracks_.find(index);
    Track& track = it->second;
    if (!track.queue.empty()) {
        TrackEntryPtr next = track.queue.front();
        if (entry->trackTime_ >= next->delay_) {
            track.queue.pop_front();
            // If the entry stands at 2.5 and the next was due at 2, 0.5 is carried over.
            // AdvanceTrack multiplies by the time scales again, so the carry is divided by them
            // first; the recursive call can pass through several short entries in one update.
            float carry = entry->trackTime_ - next->delay_;
            track.current = nullptr;
            EndEntry(*entry);
            auto& t = tracks_[index];
            next->trackTime_ = 0;
            Begin(t, next);
            // The time past the start belongs to the new entry.
            float scale = std::fabs(timeScale * next->timeScale);
            auto now = tracks_.find(index);
            if (carry > 0 && scale > 0 && now != tracks_.end() && now->second.current == next) AdvanceTrack(index, carry / scale);
        }
    } else if (entry->empty_ && entry->completed_ > 0) {
        // An empty animation that has mixed out leaves the track free.
        ClearTrack(index);
    }
}

} // namespace Platform::UI
