#pragma once
// The engine's cache of downloaded content bundles, as far as clearing it goes. The engine
// refuses to clear while a cached bundle is in use: while any bundle is loaded
// (Bundles::LoadedBundles says so) or while tests and the script driver say so. A clear removes
// the bundle files of the cache folder in the app data folder. Main thread only.
namespace Platform::ContentBundleCache {

// True when the cache was cleared; false (nothing happens) while it is in use.
bool ClearCache();
void SetInUse(bool inUse);
bool InUse();
// How many clears went through.
int ClearCount();
void ResetForTests();

// Kept by the loaded-bundle registry.
void BundleLoaded();
void BundleUnloaded();

} // namespace Platform::ContentBundleCache
