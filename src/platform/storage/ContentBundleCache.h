#pragma once
// The engine's cache of downloaded content bundles, as far as clearing it goes. The engine
// refuses to clear while a cached bundle is in use; tests and the script driver say when that
// is. Main thread only.
namespace Platform::ContentBundleCache {

// True when the cache was cleared; false (nothing happens) while it is in use.
bool ClearCache();
void SetInUse(bool inUse);
bool InUse();
// How many clears went through.
int ClearCount();
void ResetForTests();

} // namespace Platform::ContentBundleCache
