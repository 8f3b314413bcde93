#pragma once
// The device's network reachability as the platform reports it. Headless: local-area network
// until a test or the script driver sets another value. Any thread may read and set it.
namespace Platform {

enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

NetworkReachability CurrentNetworkReachability();
void SetNetworkReachability(NetworkReachability reachability);

} // namespace Platform
