/*
 * Tracks whether a channel is playing and how far it has got by adding up frame time, and logs its
 * starts and stops.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/audio/PlaybackLog.h"
#include "platform/engine/Engine.h"

namespace Platform::Audio {

// NaN is caught first because clamp would let it through, its comparisons with NaN being false.
void AudioSource::SetVolume(float volume) { volume_ = std::isnan(volume) ? 0 : std::clamp(volume, 0.0f, 1.0f); }

std::string AudioSource::Name() const {
    int index = 0;
    for (auto* s : Object().GetComponents<AudioSource>()) {
        if (s == this) break;
        ++index;
    }
    return Object().Path() + "#" + std::to_string(index);
}

void AudioSource::Play() {
    if (!clip || !IsActiveAndEnabled()) return;
    playing_ = true;
    time_ = 0;
    PlaybackLog::Record({PlaybackEntry::Kind::Play, Name(), clip->name, volume_, loop, mute});
}

void AudioSource::Stop() {
    if (!playing_) return;
    playing_ = false;
    time_ = 0;
    PlaybackLog::Record({PlaybackEntry::Kind::Stop, Name(), clip ? clip->name : std::string{}, volume_, loop, mute});
}

void AudioSource::OnFrame(float) {
    if (!playing_ || !clip) return;
    time_ += Owner().UnscaledDeltaTime();
    // Without a length there is no end to reach and no divisor for the loop, so the clip plays
    // until it is stopped.
    if (clip->length <= 0) return;
    // The remainder keeps the overshoot: 2.5 s in a looping 2 s clip goes on at 0.5 s.
    if (loop)
        time_ = std::fmod(time_, clip->length);
    else if (time_ >= clip->length)
        Stop();
}

void AudioSource::OnDisabled() { Stop(); }

std::string AudioSource::Describe() const {
    if (!playing_ || !clip) return {};
    char buf[32];
    std::snprintf(buf, sizeof buf, " vol %.2f", volume_);
    return "audio \"" + clip->name + "\"" + buf + (loop ? " loop" : "") + (mute ? " muted" : "");
}

} // namespace Platform::Audio
