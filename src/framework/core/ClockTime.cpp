/*
 * Arithmetic on 64-bit clock counts in which each step that could overflow is checked and yields
 * nullopt, where plain signed overflow would be undefined. ScaleCount changes units; the other
 * methods add or subtract counts.
 */
#include "framework/core/ClockTime.h"

namespace Ostrel::Core {

std::optional<std::int64_t> ClockTime::ScaleCount(std::int64_t count, std::intmax_t num, std::intmax_t den) {
    // Floor division first, so the remainder's share is all that can round.
    std::int64_t whole = count / den;
    std::int64_t rest = count % den;
    // C++ division truncates toward zero, so a negative remainder is shifted to get the floor. For
    // -1500 * 1 / 1000, whole -1 and rest -500 become -2 and 500, and the sum is -2.
    if (rest < 0) {
        --whole;
        rest += den;
    }
    std::int64_t scaled = 0, restScaled = 0, sum = 0;
    // Scaling the two parts separately avoids forming count * num, which could overflow although
    // the final result fits.
    if (__builtin_mul_overflow(whole, num, &scaled) || __builtin_mul_overflow(rest, num, &restScaled) ||
        __builtin_add_overflow(scaled, restScaled / den, &sum))
        return std::nullopt;
    return sum;
}

std::optional<std::int64_t> ClockTime::SubtractCounts(std::int64_t a, std::int64_t b) {
    std::int64_t difference = 0;
    if (__builtin_sub_overflow(a, b, &difference)) return std::nullopt;
    return difference;
}

std::optional<ClockTime::TimePoint> ClockTime::Add(TimePoint time, Duration span) {
    Duration::rep sum = 0;
    if (__builtin_add_overflow(time.time_since_epoch().count(), span.count(), &sum)) return std::nullopt;
    return TimePoint(Duration(sum));
}

std::optional<ClockTime::TimePoint> ClockTime::Subtract(TimePoint time, Duration span) {
    Duration::rep difference = 0;
    if (__builtin_sub_overflow(time.time_since_epoch().count(), span.count(), &difference)) return std::nullopt;
    return TimePoint(Duration(difference));
}

std::optional<ClockTime::Duration> ClockTime::Difference(TimePoint later, TimePoint earlier) {
    Duration::rep difference = 0;
    if (__builtin_sub_overflow(later.time_since_epoch().count(), earlier.time_since_epoch().count(), &difference))
        return std::nullopt;
    return Duration(difference);
}

} // namespace Ostrel::Core
