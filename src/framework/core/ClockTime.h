#pragma once
// The one range-checked road from dates and times to the system clock, and between its times.
// The clock counts nanoseconds in 64 bits, so it holds only about 1677-09-21 to 2262-04-11 UTC,
// fewer than the dates a text can name, and the difference of two far-apart clock times can
// overflow its durations. Every operation here gives nothing for a value the clock cannot hold;
// readers treat that like an unreadable time.
#include <chrono>
#include <concepts>
#include <cstdint>
#include <optional>
#include <ratio>

namespace Ostrel::Core {

struct ClockTime {
    using TimePoint = std::chrono::system_clock::time_point;
    using Duration = TimePoint::duration;

    // The instant `sinceEpoch` after 1970-01-01 00:00:00 UTC (before it when negative); a finer
    // count than the clock's is rounded toward the past.
    template <std::signed_integral Rep, class Period>
    static std::optional<TimePoint> FromSinceEpoch(std::chrono::duration<Rep, Period> sinceEpoch) {
        using ToClock = std::ratio_divide<Period, Duration::period>;
        auto count = ScaleCount(static_cast<std::int64_t>(sinceEpoch.count()), ToClock::num, ToClock::den);
        if (!count) return std::nullopt;
        return TimePoint(Duration(*count));
    }

    // The UTC instant of a wall-clock time that stands `utcOffset` ahead of UTC. Only the instant
    // has to fit the clock, not the wall-clock time itself.
    template <class WallDuration>
    static std::optional<TimePoint> FromLocal(std::chrono::local_time<WallDuration> wallClock,
                                              std::chrono::minutes utcOffset) {
        using Unit = std::common_type_t<WallDuration, std::chrono::minutes>;
        using WallToUnit = std::ratio_divide<typename WallDuration::period, typename Unit::period>;
        using OffsetToUnit = std::ratio_divide<std::chrono::minutes::period, typename Unit::period>;
        auto wall = ScaleCount(static_cast<std::int64_t>(wallClock.time_since_epoch().count()), WallToUnit::num,
                               WallToUnit::den);
        auto offset = ScaleCount(static_cast<std::int64_t>(utcOffset.count()), OffsetToUnit::num, OffsetToUnit::den);
        if (!wall || !offset) return std::nullopt;
        auto utc = SubtractCounts(*wall, *offset);
        if (!utc) return std::nullopt;
        return FromSinceEpoch(std::chrono::duration<std::int64_t, typename Unit::period>(*utc));
    }

    static std::optional<TimePoint> Add(TimePoint time, Duration span);
    static std::optional<TimePoint> Subtract(TimePoint time, Duration span);
    // `later` minus `earlier` (negative when `later` is the earlier one).
    static std::optional<Duration> Difference(TimePoint later, TimePoint earlier);

private:
    // count * num / den, rounded toward negative infinity; nothing when it leaves 64 bits.
    static std::optional<std::int64_t> ScaleCount(std::int64_t count, std::intmax_t num, std::intmax_t den);
    static std::optional<std::int64_t> SubtractCounts(std::int64_t a, std::int64_t b);
};

} // namespace Ostrel::Core
