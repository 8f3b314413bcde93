/*
 * Keeps bundles by key and tells ContentBundleCache once for each one added and once for each one
 * dropped, so the two counts stay in step. Each registry lists itself in Live while it exists,
 * which lets the static methods reach all of them.
 */
#include "platform/bundles/LoadedBundles.h"

#include <algorithm>

#include "platform/storage/ContentBundleCache.h"

namespace Platform::Bundles {
namespace {
// Built on first use, inside a registry's constructor or a static call, so it is ready whenever a
// registry is made.
std::vector<LoadedBundles*>& Live() {
    static std::vector<LoadedBundles*> live;
    return live;
}
} // namespace

LoadedBundles::LoadedBundles() { Live().push_back(this); }

LoadedBundles::~LoadedBundles() {
    UnloadAll();
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
}

std::size_t LoadedBundles::UnloadEveryBundle() {
    std::size_t count = 0;
    for (auto* registry : Live()) count += registry->UnloadAll();
    return count;
}

std::size_t LoadedBundles::CountEverywhere() {
    std::size_t count = 0;
    for (const auto* registry : Live()) count += registry->Count();
    return count;
}

// When the key is taken, the bundle passed in is not stored and the cache is not told again; use
// the returned one.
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
