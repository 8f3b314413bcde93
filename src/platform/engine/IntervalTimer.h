#pragma once
// The platform's interval timer: raises its tick every Interval milliseconds while enabled, once
// when AutoReset is off. Each timer has a worker thread of its own.
//
// Threads:
// - The tick handler runs on the timer's worker thread, never on the main thread; a handler that
//   touches game state hands over through the main-thread queue. An error it throws is logged.
// - Every member may be called from any thread, the tick handler included.
#include <chrono>
#include <functional>
#include <memory>

namespace Platform {

class IntervalTimer {
public:
    using TimePoint = std::chrono::system_clock::time_point;
    using TickHandler = std::function<void(IntervalTimer& sender, TimePoint signalTime)>;

    static constexpr double DefaultIntervalMs = 100.0;

    // A non-positive or non-finite interval throws std::invalid_argument. Starts disabled.
    explicit IntervalTimer(double intervalMs = DefaultIntervalMs);
    ~IntervalTimer();
    IntervalTimer(const IntervalTimer&) = delete;
    IntervalTimer& operator=(const IntervalTimer&) = delete;

    // Replaces the handler; the timer's owner sets it once, before starting.
    void SetTickHandler(TickHandler handler);

    bool AutoReset() const;
    void SetAutoReset(bool autoReset);
    bool Enabled() const;
    // Enabling (again) starts a full interval from now.
    void SetEnabled(bool enabled);
    double Interval() const;
    // Restarts the countdown when enabled. Same rules as the constructor.
    void SetInterval(double intervalMs);

    void Start() { SetEnabled(true); }
    void Stop() { SetEnabled(false); }
    // Stops for good and ends the worker thread; a closed timer cannot be enabled again.
    void Close();
    void Dispose() { Close(); }
    bool IsClosed() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace Platform
