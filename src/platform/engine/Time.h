#pragma once
// The current engine's time, for code that has no engine reference at hand. Main thread only.
#include <chrono>

namespace Platform::Time {

float DeltaTime();
float UnscaledDeltaTime();
double TimeSinceStart();
double RealTimeSinceStart();
long long FrameCount();
float TimeScale();
void SetTimeScale(float scale);
std::chrono::system_clock::time_point UtcNow();
std::chrono::system_clock::time_point LocalNow();
// The wall-clock time since local midnight, and the local calendar day.
std::chrono::system_clock::duration LocalTimeOfDay();
std::chrono::sys_days LocalDate();

} // namespace Platform::Time
