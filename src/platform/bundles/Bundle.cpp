/*
 * Looks up the assets of a loaded bundle by position, name or kind. The typed loads all go through
 * the Find overload that checks the kind, so a wrong kind gives the same empty result as a missing
 * name. Nothing here changes the assets, which is why concurrent calls need no lock.
 */
#include "platform/bundles/Bundle.h"

namespace Platform::Bundles {
namespace {
// Indexed by the value of AssetKind, so the order must match the enum; a new kind also needs the
// loop bound in AssetKindFromName raised.
constexpr std::string_view kKindNames[] = {"sprite", "skeleton", "material", "audio", "text"};
} // namespace

std::string_view AssetKindName(AssetKind kind) { return kKindNames[static_cast<int>(kind)]; }

std::optional<AssetKind> AssetKindFromName(std::string_view name) {
    for (int i = 0; i < 5; ++i)
        if (kKindNames[i] == name) return static_cast<AssetKind>(i);
    return std::nullopt;
}

const BundleAsset* Bundle::AssetAt(std::size_t index) const {
    return index < assets_.size() ? &assets_[index] : nullptr;
}

// A linear search in manifest order that returns the first match. The pointer refers into the
// bundle's own storage, so it is valid only while the bundle lives.
const BundleAsset* Bundle::Find(std::string_view name) const {
    for (const auto& asset : assets_)
        if (asset.name == name) return &asset;
    return nullptr;
}

const BundleAsset* Bundle::Find(std::string_view name, AssetKind kind) const {
    const BundleAsset* asset = Find(name);
    return asset && asset->kind == kind ? asset : nullptr;
}

std::vector<std::string> Bundle::AssetNames() const {
    std::vector<std::string> names;
    names.reserve(assets_.size());
    for (const auto& asset : assets_) names.push_back(asset.name);
    return names;
}

UI::Texture2DPtr Bundle::LoadTexture(std::string_view name) const {
    const BundleAsset* asset = Find(name, AssetKind::Sprite);
    return asset ? asset->texture : nullptr;
}

UI::SpritePtr Bundle::LoadSprite(std::string_view name) const {
    auto texture = LoadTexture(name);
    if (!texture) return nullptr;
    // The sprite is made from the texture's name and size, not from the texture object.
    return UI::Sprite::Create(texture->name, float(texture->width), float(texture->height));
}

UI::SkeletonDataPtr Bundle::LoadSkeletonData(std::string_view name) const {
    const BundleAsset* asset = Find(name, AssetKind::Skeleton);
    return asset ? asset->skeleton : nullptr;
}

Audio::AudioClipPtr Bundle::LoadAudioClip(std::string_view name) const {
    const BundleAsset* asset = Find(name, AssetKind::Audio);
    return asset ? asset->clip : nullptr;
}

std::optional<std::string> Bundle::LoadMaterial(std::string_view name) const {
    const BundleAsset* asset = Find(name, AssetKind::Material);
    if (!asset) return std::nullopt;
    // An asset with no bytes gives an empty string, which the optional keeps apart from a missing
    // asset.
    return asset->bytes;
}

std::optional<std::string> Bundle::LoadText(std::string_view name) const {
    const BundleAsset* asset = Find(name, AssetKind::Text);
    if (!asset) return std::nullopt;
    return asset->bytes;
}

std::size_t Bundle::ByteCount() const {
    std::size_t total = 0;
    // Counts the stored bytes only; textures, skeletons and clips made from them are not added.
    for (const auto& asset : assets_) total += asset.bytes.size();
    return total;
}

} // namespace Platform::Bundles
