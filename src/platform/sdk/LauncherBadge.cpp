/*
 * Keeps the last badge count in one process-wide atomic integer, without range checks.
 */
#include "platform/sdk/LauncherBadge.h"

#include <atomic>

namespace Platform::Sdk::LauncherBadge {
namespace {
std::atomic<int> g_count{0};
}

bool ApplyCount(int count) {
    g_count = count;
    return true;
}

int Count() { return g_count; }

} // namespace Platform::Sdk::LauncherBadge
