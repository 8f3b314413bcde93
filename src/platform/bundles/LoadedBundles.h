#pragma once
// The bundles loaded into memory, by cache key. While any is loaded the engine's bundle cache
// counts as in use and is not cleared. Unloading drops the registry's hold; assets already taken
// from a bundle stay valid while their holders keep them. Every live registry is known, so a
// cache clear can unload every bundle of the process at once. Main thread only.
#include <cstddef>
#include <map>
#include <vector>

#include "platform/bundles/Bundle.h"
#include "platform/bundles/Hash128.h"

namespace Platform::Bundles {

class LoadedBundles {
public:
    LoadedBundles();
    ~LoadedBundles();
    LoadedBundles(const LoadedBundles&) = delete;
    LoadedBundles& operator=(const LoadedBundles&) = delete;

    // Keeps the bundle under its key; a bundle already loaded under that key stays.
    BundlePtr Add(const Hash128& key, BundlePtr bundle);
    BundlePtr Find(const Hash128& key) const;
    bool Unload(const Hash128& key);
    // How many were unloaded.
    std::size_t UnloadAll();
    std::size_t Count() const { return bundles_.size(); }
    std::vector<Hash128> Keys() const;

    // Unloads the bundles of every live registry; how many were unloaded.
    static std::size_t UnloadEveryBundle();
    // The bundles loaded in every live registry.
    static std::size_t CountEverywhere();

private:
    std::map<Hash128, BundlePtr> bundles_;
};

} // namespace Platform::Bundles
