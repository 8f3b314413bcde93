/*
 * Holds one process-wide reachability value in an atomic, so threads may set and read it without a
 * mutex.
 */
#include "platform/device/NetworkReachability.h"

#include <atomic>

namespace Platform {
namespace {
std::atomic<NetworkReachability> current{NetworkReachability::ReachableViaLocalAreaNetwork};
}

NetworkReachability CurrentNetworkReachability() { return current.load(); }
void SetNetworkReachability(NetworkReachability reachability) { current.store(reachability); }

} // namespace Platform
