/*
 * Builds one table entry; a clip passed in wins, and the filename is then not used.
 */
#include "audio/SoundData.h"

namespace Morrowgate::KestroCasino {

SoundData::SoundData(const std::string& filename, float volume_, bool loop_, SoundType type_,
                     Platform::Audio::AudioClipPtr clip)
    : audioClip(std::move(clip)), type(type_), volume(volume_), loop(loop_) {
    // Generic/lobbyMusic is looked up as Audio Files/Generic/lobbyMusic.
    if (!audioClip) audioClip = Platform::Audio::Clips::Load(kResourceFolder + filename);
}

} // namespace Morrowgate::KestroCasino
