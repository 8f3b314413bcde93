#pragma once
// One entry of the sound table: a clip, its volume as a factor of the channel's full volume,
// whether it loops and the kind of channel it plays on.
#include <string>

#include "audio/AudioId.h"
#include "platform/audio/AudioClip.h"

namespace Morrowgate::KestroCasino {

class SoundData {
public:
    static constexpr const char* kResourceFolder = "Audio Files/";

    // Without a clip, loads "Audio Files/" + filename from the built-in resources; the clip
    // stays empty when there is no such resource.
    SoundData(const std::string& filename, float volume, bool loop, SoundType type,
              Platform::Audio::AudioClipPtr clip = nullptr);

    std::string path; // kept for the table's shape; nothing sets it
    Platform::Audio::AudioClipPtr audioClip;
    SoundType type;
    float volume;
    bool loop;

    void Destroy() { audioClip.reset(); }
};

} // namespace Morrowgate::KestroCasino
