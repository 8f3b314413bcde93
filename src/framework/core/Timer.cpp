/*
 * Turns platform timer ticks into Elapsed notifications through a handler installed at
 * construction.
 */
#include "framework/core/Timer.h"

namespace Ostrel::Core {

Timer::Timer() : Timer(Platform::IntervalTimer::DefaultIntervalMs) {}

Timer::Timer(double intervalMs) : timer_(intervalMs) {
    // The handler captures this, so the object must keep its address.
    timer_.SetTickHandler([this](Sender& sender, std::chrono::system_clock::time_point signalTime) {
        OnTick(sender, signalTime);
    });
}

Timer::~Timer() { timer_.Close(); }

void Timer::OnTick(Sender& sender, std::chrono::system_clock::time_point signalTime) {
    elapsed_.Raise(sender, ElapsedEventArgs{signalTime});
}

} // namespace Ostrel::Core
