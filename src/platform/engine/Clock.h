#pragma once
// Where the engine's time comes from. The program uses the system clock; tests use the manual
// clock and move it themselves, so every wait is deterministic.
#include <chrono>

namespace Platform {

class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic seconds since the clock was made.
    virtual double RealSeconds() const = 0;
    virtual std::chrono::system_clock::time_point UtcNow() const = 0;
    // Offset of local time from UTC, in minutes.
    virtual int LocalOffsetMinutes() const = 0;
};

class SystemClock final : public Clock {
public:
    SystemClock();
    double RealSeconds() const override;
    std::chrono::system_clock::time_point UtcNow() const override;
    int LocalOffsetMinutes() const override;

private:
    std::chrono::steady_clock::time_point start_;
};

class ManualClock final : public Clock {
public:
    explicit ManualClock(std::chrono::system_clock::time_point utcStart =
                             std::chrono::system_clock::time_point(std::chrono::seconds(1798243200)));
    void Advance(double seconds);
    void SetUtcNow(std::chrono::system_clock::time_point now);
    void SetLocalOffsetMinutes(int minutes) { localOffset_ = minutes; }

    double RealSeconds() const override { return real_; }
    std::chrono::system_clock::time_point UtcNow() const override;
    int LocalOffsetMinutes() const override { return localOffset_; }

private:
    double real_ = 0;
    std::chrono::system_clock::time_point utcStart_;
    double utcShift_ = 0;
    int localOffset_ = 0;
};

} // namespace Platform
