#pragma once
// A content bundle read into named assets, in the order of its manifest. Immutable once made:
// the reader builds it on any thread and it is then shared; every method may be called from any
// thread.
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/ui/SkeletonData.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Texture2D.h"

namespace Platform::Bundles {

enum class AssetKind { Sprite, Skeleton, Material, Audio, Text };

std::string_view AssetKindName(AssetKind kind);
std::optional<AssetKind> AssetKindFromName(std::string_view name);

struct BundleAsset {
    std::string name;
    AssetKind kind = AssetKind::Text;
    std::string bytes;                     // the member's bytes as stored
    UI::Texture2DPtr texture;              // sprites: the picture, its size as the manifest says
    UI::SkeletonDataPtr skeleton;          // skeletons
    Audio::AudioClipPtr clip;              // audio clips
};

class Bundle {
public:
    explicit Bundle(std::vector<BundleAsset> assets) : assets_(std::move(assets)) {}

    std::size_t AssetCount() const { return assets_.size(); }
    // Null when the index is past the last asset.
    const BundleAsset* AssetAt(std::size_t index) const;
    // Null when no asset has that name.
    const BundleAsset* Find(std::string_view name) const;
    // Null when no asset of that name has that kind.
    const BundleAsset* Find(std::string_view name, AssetKind kind) const;
    std::vector<std::string> AssetNames() const;

    // Typed loads by name: null (or none) when the bundle holds no such asset of that kind.
    UI::Texture2DPtr LoadTexture(std::string_view name) const;
    UI::SpritePtr LoadSprite(std::string_view name) const;
    UI::SkeletonDataPtr LoadSkeletonData(std::string_view name) const;
    Audio::AudioClipPtr LoadAudioClip(std::string_view name) const;
    // A material's description and a text asset are kept as their bytes.
    std::optional<std::string> LoadMaterial(std::string_view name) const;
    std::optional<std::string> LoadText(std::string_view name) const;

    std::size_t ByteCount() const;

private:
    std::vector<BundleAsset> assets_;
};

using BundlePtr = std::shared_ptr<const Bundle>;

} // namespace Platform::Bundles
