#pragma once
// A loaded sound clip and the loader that reads clips by path from the built-in resources.
// A clip name is relative to the resources folder, without extension ("Audio Files/Generic/x");
// names that are absolute or climb out of the folder are refused. Main thread only.
#include <memory>
#include <optional>
#include <string>

namespace Platform::Audio {

struct AudioClip {
    std::string name;   // the path it was loaded by
    double length = 0;  // seconds
    int channels = 1;
    int frequency = 0;
};

using AudioClipPtr = std::shared_ptr<const AudioClip>;

namespace Clips {
// The clip at `name` + ".wav" under the resources folder, shared while held; null when there
// is none, when the file is not a PCM WAV file, or when the name is unsafe (logged).
AudioClipPtr Load(const std::string& name);
// Whether the name stays inside the resources folder.
bool IsSafeName(const std::string& name);
// The resources folder; tests point it elsewhere. Empty restores the built-in one.
void SetResourcesRoot(std::string root);
const std::string& ResourcesRoot();
// Reads the header of a PCM WAV image; nothing when it is not one.
std::optional<AudioClip> ParseWav(const std::string& bytes, const std::string& name);
} // namespace Clips

} // namespace Platform::Audio
