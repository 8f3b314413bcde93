#pragma once
// The wait before a reconnection attempt: the base delay doubled per earlier attempt, spread by
// the randomization factor either way, and capped at the maximum. Pure; callable from any thread.
#include <chrono>

namespace Platform::Net {

// attempt: 0 for the first reconnection; random: uniform in [0, 1).
std::chrono::milliseconds SocketIoReconnectDelay(int attempt, std::chrono::milliseconds base,
                                                 std::chrono::milliseconds max, double factor,
                                                 double random);

} // namespace Platform::Net
