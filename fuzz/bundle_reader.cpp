// Bundle bytes from outside (a download, a damaged cache file) read as a content bundle. Whatever
// the bytes, the reader answers: a bundle within the limits whose every asset is what its kind
// says, or a refusal with a reason; the same bytes always give the same answer.
#include <string>

#include "FuzzSupport.h"
#include "platform/bundles/BundleReader.h"

using namespace Platform::Bundles;

// Reads the input twice under the same limits and compares the answers, then walks an accepted
// bundle and asks for each asset through the loader of its kind. A refusal ends the run early, but
// not before it has been checked for a reason and for giving the same answer again.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    BundleLimits limits;
    // With limits this low, small inputs can reach them.
    limits.maxMembers = 16;
    limits.maxMemberBytes = 64 * 1024;
    limits.maxTotalBytes = 256 * 1024;
    limits.maxManifestBytes = 16 * 1024;
    const std::string_view bytes = Fuzz::Text(data, size);
    const BundleReadResult read = ReadBundle(bytes, limits);
    // Exactly one of the two must be present: a bundle with an empty error, or no bundle with a
    // reason.
    Fuzz::Check((read.bundle == nullptr) != read.error.empty(), "a bundle and a reason, or neither");
    const BundleReadResult again = ReadBundle(bytes, limits);
    Fuzz::Check((again.bundle == nullptr) == (read.bundle == nullptr) && again.error == read.error,
                "the same bytes read two ways");
    if (!read.bundle) return 0;

    const Bundle& bundle = *read.bundle;
    // One member is counted beyond the assets, so a limit of 16 members leaves room for at most 15
    // assets.
    Fuzz::Check(bundle.AssetCount() + 1 <= limits.maxMembers, "more assets than members may be");
    // The index equal to the count must answer null.
    Fuzz::Check(bundle.AssetAt(bundle.AssetCount()) == nullptr, "an asset past the last");
    Fuzz::Check(bundle.ByteCount() <= limits.maxTotalBytes && bundle.ByteCount() <= size,
                "assets larger than the limit or the input");
    for (std::size_t i = 0; i < bundle.AssetCount(); ++i) {
        const BundleAsset* asset = bundle.AssetAt(i);
        // The null test has to come first, since the lines below dereference the asset.
        Fuzz::Check(asset && IsPlainMemberName(asset->name), "an asset without a plain name");
        // Comparing addresses catches duplicates: if two assets shared a name, Find could return
        // just one of them and the other would fail here.
        Fuzz::Check(bundle.Find(asset->name) == asset, "an asset name found twice");
        switch (asset->kind) {
        case AssetKind::Sprite:
            Fuzz::Check(asset->texture && asset->texture->width > 0 && asset->texture->height > 0 &&
                            bundle.LoadSprite(asset->name) != nullptr,
                        "a sprite without a picture");
            break;
        case AssetKind::Skeleton:
            Fuzz::Check(bundle.LoadSkeletonData(asset->name) != nullptr, "a skeleton without data");
            break;
        case AssetKind::Audio:
            Fuzz::Check(bundle.LoadAudioClip(asset->name) != nullptr, "an audio asset without a clip");
            break;
        case AssetKind::Material:
            Fuzz::Check(bundle.LoadMaterial(asset->name) == asset->bytes, "a material not as stored");
            break;
        case AssetKind::Text:
            Fuzz::Check(bundle.LoadText(asset->name) == asset->bytes, "a text not as stored");
            break;
        }
    }
    return 0;
}
