#pragma once
// One audio channel on a scene object: a clip, volume (0 to 1), loop and mute. Playing time
// follows real frame time; a clip that does not loop stops at its end. Switching the object off
// stops it. Every play and stop is written to the playback log. Main thread only.
#include <string>

#include "platform/audio/AudioClip.h"
#include "platform/engine/Component.h"

namespace Platform::Audio {

class AudioSource : public Component {
public:
    AudioClipPtr clip;
    bool loop = false;
    bool mute = false;

    float Volume() const { return volume_; }
    void SetVolume(float volume);

    void Play();
    void Stop();
    bool IsPlaying() const { return playing_; }
    // Playing, not muted and not silent.
    bool IsAudible() const { return playing_ && !mute && volume_ > 0; }
    double Time() const { return time_; }

    std::string Describe() const override;

protected:
    void OnFrame(float dt) override;
    void OnDisabled() override;

private:
    std::string Name() const;
    float volume_ = 1;
    double time_ = 0;
    bool playing_ = false;
};

} // namespace Platform::Audio
