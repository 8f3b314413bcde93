#pragma once
// The sound table: every named sound with its clip, volume, loop flag and channel type.
#include <map>
#include <memory>

#include "audio/SoundData.h"

namespace Morrowgate::KestroCasino {

class SoundLibrary {
public:
    // Fills the table and loads its clips.
    SoundLibrary() { Initialize(); }

    std::map<AudioId, std::shared_ptr<SoundData>> soundDict;

    void Initialize();
    std::shared_ptr<SoundData> GetSoundData(AudioId id) const;
    void ReplaceSoundData(AudioId id, std::shared_ptr<SoundData> newSoundData);
    void Destroy();
};

} // namespace Morrowgate::KestroCasino
