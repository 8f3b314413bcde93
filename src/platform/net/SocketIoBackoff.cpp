/*
 * Computes one reconnection delay. With base 1000 ms, attempt 2, factor 0.5 and random 0.25, raw
 * is 4000, spread is -0.25 and the result 3000 ms.
 */
#include "platform/net/SocketIoBackoff.h"

#include <algorithm>
#include <cmath>

namespace Platform::Net {

std::chrono::milliseconds SocketIoReconnectDelay(int attempt, std::chrono::milliseconds base,
                                                 std::chrono::milliseconds max, double factor,
                                                 double random) {
    double raw = static_cast<double>(base.count()) * std::pow(2.0, std::clamp(attempt, 0, 40));
    double spread = std::clamp(factor, 0.0, 1.0) * (2.0 * std::clamp(random, 0.0, 1.0) - 1.0);
    // Capped after the spread, so upward jitter cannot pass the maximum.
    double delay = std::min(raw * (1.0 + spread), static_cast<double>(max.count()));
    return std::chrono::milliseconds(static_cast<long long>(std::max(delay, 0.0)));
}

} // namespace Platform::Net
