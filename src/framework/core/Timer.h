#pragma once
// The framework's interval timer over the platform timer, with its own ordered list of Elapsed
// handlers. Nothing in the game uses it.
//
// Threads:
// - Elapsed handlers run on the platform timer's own thread, never on the main thread; a handler
//   that touches game state hands over with OstrelManager::QueueActionOnMainThread.
// - Adding and removing handlers is safe from any thread, a running handler included: a tick
//   works on the list as it stood when the tick began.
// - The settings and Start/Stop/Close may be called from any thread.
#include <chrono>

#include "framework/core/Signal.h"
#include "platform/engine/IntervalTimer.h"

namespace Ostrel::Core {

struct ElapsedEventArgs {
    std::chrono::system_clock::time_point SignalTime;
};

class Timer {
public:
    using Sender = Platform::IntervalTimer;
    using ElapsedEventHandler = Signal<Sender&, const ElapsedEventArgs&>::Handler;

    // The platform's default interval.
    Timer();
    explicit Timer(double intervalMs);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    bool AutoReset() const { return timer_.AutoReset(); }
    void SetAutoReset(bool value) { timer_.SetAutoReset(value); }
    bool Enabled() const { return timer_.Enabled(); }
    void SetEnabled(bool value) { timer_.SetEnabled(value); }
    double Interval() const { return timer_.Interval(); }
    void SetInterval(double intervalMs) { timer_.SetInterval(intervalMs); }

    void Start() { timer_.Start(); }
    void Stop() { timer_.Stop(); }
    void Close() { timer_.Close(); }
    void Dispose() { timer_.Dispose(); }

    // Handlers in the order added; the same handler added twice runs twice, and a removal takes
    // the last registration equal to it.
    void AddElapsed(const ElapsedEventHandler& handler) { elapsed_.Add(handler); }
    void RemoveElapsed(const ElapsedEventHandler& handler) { elapsed_.Remove(handler); }
    size_t ElapsedHandlerCount() const { return elapsed_.Count(); }

private:
    void OnTick(Sender& sender, std::chrono::system_clock::time_point signalTime);

    // The list outlives the platform timer, whose destructor waits for a running tick.
    Signal<Sender&, const ElapsedEventArgs&> elapsed_;
    Platform::IntervalTimer timer_;
};

} // namespace Ostrel::Core
