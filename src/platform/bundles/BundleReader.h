#pragma once
// Reads content-bundle bytes into a Bundle. Pure function of its input; any thread.
//
// The bundle file format: a POSIX ustar archive, uncompressed.
//   - Every member is a regular file; its name is a plain file name: 1 to 100 bytes, no "/" or
//     "\", not ".", no "..", no control characters, unique in the archive.
//   - The first member is "manifest.json", a JSON object:
//       {"format": 1, "assets": [{"name": "tallButton", "kind": "sprite", "width": 256,
//                                 "height": 512}, ...]}
//     kind is one of "sprite", "skeleton", "material", "audio", "text"; width and height (whole
//     numbers, 1 to 16384) are given for sprites only.
//   - The assets follow, one member each, in the manifest's order, named as the manifest names
//     them; the archive holds nothing else. An asset's bytes are:
//       sprite    a PNG or JPEG picture whose size is the manifest's width and height;
//       skeleton  JSON {"animations": {"<name>": <seconds>, ...}, "skins": ["default", ...]}
//                 ("skins" may be left out: then one skin, "default");
//       material  the material's description, kept as it is;
//       audio     a PCM WAV file;
//       text      UTF-8 text, kept as it is.
// Made, for example, by: tar --format=ustar -cf art.bundle manifest.json tallButton ...
// Anything else (another tar dialect, compression, a short or damaged archive, a member over the
// limits, an asset that is not what the manifest says) is refused as a whole: no partial bundle.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/bundles/Bundle.h"

namespace Platform::Bundles {

inline constexpr std::string_view kManifestName = "manifest.json";
inline constexpr int kManifestFormat = 1;

struct BundleLimits {
    std::size_t maxBundleBytes = 32u << 20;   // the whole archive
    std::size_t maxMembers = 512;             // manifest included
    std::size_t maxMemberBytes = 16u << 20;   // one member
    std::size_t maxTotalBytes = 64u << 20;    // all members' contents together
    std::size_t maxManifestBytes = 256u << 10;
    int maxImageSide = 16384;
};

struct BundleReadResult {
    BundlePtr bundle;  // null when refused
    std::string error; // why, when refused; never quotes the bytes
};

BundleReadResult ReadBundle(std::string_view bytes, const BundleLimits& limits = {});

// Whether a member or asset name is a plain file name as above.
bool IsPlainMemberName(std::string_view name);

} // namespace Platform::Bundles
