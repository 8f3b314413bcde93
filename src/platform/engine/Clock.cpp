/*
 * Reads time from the operating system, or from a counter that moves only when told to.
 */
#include "platform/engine/Clock.h"

#include <ctime>

namespace Platform {

SystemClock::SystemClock() : start_(std::chrono::steady_clock::now()) {}

double SystemClock::RealSeconds() const {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

std::chrono::system_clock::time_point SystemClock::UtcNow() const {
    return std::chrono::system_clock::now();
}

int SystemClock::LocalOffsetMinutes() const {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<int>(local.tm_gmtoff / 60);
}

ManualClock::ManualClock(std::chrono::system_clock::time_point utcStart) : utcStart_(utcStart) {}

void ManualClock::Advance(double seconds) {
    // Zero, negative and NaN steps are ignored, so real_ never runs backwards.
    if (seconds > 0) real_ += seconds;
}

// Rebases UTC without touching the monotonic count: set when real_ is 10 and then advanced by 5,
// UtcNow gives the new time plus 5 seconds.
void ManualClock::SetUtcNow(std::chrono::system_clock::time_point now) {
    utcStart_ = now;
    utcShift_ = real_;
}

std::chrono::system_clock::time_point ManualClock::UtcNow() const {
    auto since = std::chrono::duration<double>(real_ - utcShift_);
    return utcStart_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(since);
}

} // namespace Platform
