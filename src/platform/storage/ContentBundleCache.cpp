/*
 * Clears the bundle cache unless a flag set by hand or the count of loaded bundles says it is in
 * use; each load needs one matching unload for the count to fall back to zero.
 */
#include "platform/storage/ContentBundleCache.h"

#include <string>

#include "platform/bundles/BundleCache.h"
#include "platform/log/Log.h"

namespace Platform::ContentBundleCache {
namespace {
bool inUse = false;
int loaded = 0;
int clears = 0;
} // namespace

bool ClearCache() {
    if (InUse()) {
        Log::Warning("ContentBundleCache - not cleared: a cached bundle is in use");
        return false;
    }
    ++clears;
    const auto removed = Bundles::BundleCache().Clear();
    Log::Info("ContentBundleCache - cleared (" + std::to_string(removed) + " files)");
    return true;
}

void SetInUse(bool value) { inUse = value; }
bool InUse() { return inUse || loaded > 0; }
int ClearCount() { return clears; }

void BundleLoaded() { ++loaded; }
void BundleUnloaded() {
    // Stops at zero: from -1 the next load would bring the count to 0 and go unnoticed.
    if (loaded > 0) --loaded;
}

void ResetForTests() {
    inUse = false;
    clears = 0;
}

} // namespace Platform::ContentBundleCache
