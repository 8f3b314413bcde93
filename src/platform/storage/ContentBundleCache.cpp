#include "platform/storage/ContentBundleCache.h"

#include "platform/log/Log.h"

namespace Platform::ContentBundleCache {
namespace {
bool inUse = false;
int clears = 0;
} // namespace

bool ClearCache() {
    if (inUse) {
        Log::Warning("ContentBundleCache - not cleared: a cached bundle is in use");
        return false;
    }
    ++clears;
    Log::Info("ContentBundleCache - cleared");
    return true;
}

void SetInUse(bool value) { inUse = value; }
bool InUse() { return inUse; }
int ClearCount() { return clears; }

void ResetForTests() {
    inUse = false;
    clears = 0;
}

} // namespace Platform::ContentBundleCache
