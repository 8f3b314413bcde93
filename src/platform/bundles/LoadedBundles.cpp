#include "platform/bundles/LoadedBundles.h"

#include "platform/storage/ContentBundleCache.h"

namespace Platform::Bundles {

LoadedBundles::~LoadedBundles() { UnloadAll(); }

BundlePtr LoadedBundles::Add(const Hash128& key, BundlePtr bundle) {
    if (!bundle) return nullptr;
    auto [at, added] = bundles_.emplace(key, std::move(bundle));
    if (added) ContentBundleCache::BundleLoaded();
    return at->second;
}

BundlePtr LoadedBundles::Find(const Hash128& key) const {
    auto found = bundles_.find(key);
    return found == bundles_.end() ? nullptr : found->second;
}

bool LoadedBundles::Unload(const Hash128& key) {
    if (bundles_.erase(key) == 0) return false;
    ContentBundleCache::BundleUnloaded();
    return true;
}

std::size_t LoadedBundles::UnloadAll() {
    const std::size_t count = bundles_.size();
    for (std::size_t i = 0; i < count; ++i) ContentBundleCache::BundleUnloaded();
    bundles_.clear();
    return count;
}

std::vector<Hash128> LoadedBundles::Keys() const {
    std::vector<Hash128> keys;
    for (const auto& [key, bundle] : bundles_) keys.push_back(key);
    return keys;
}

} // namespace Platform::Bundles
