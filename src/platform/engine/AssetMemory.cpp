/*
 * Counts asset release requests in one process-wide total that is never reset.
 */
#include "platform/engine/AssetMemory.h"

namespace Platform::AssetMemory {
namespace {
int requests = 0;
}

void UnloadUnusedAssets() { ++requests; }

int UnloadRequests() { return requests; }

} // namespace Platform::AssetMemory
