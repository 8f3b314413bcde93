/*
 * Forwards each call to the engine that is current at that moment. Nothing is cached between
 * calls, so two calls read the same clock only while the current engine stays the same.
 */
#include "platform/engine/Time.h"

#include "platform/engine/Engine.h"

namespace Platform::Time {
namespace {
// Throws when there is no engine, so callers never get a made-up zero for a time or a scale.
Engine& Current() {
    Engine* engine = Engine::Current();
    if (!engine) throw std::logic_error("No engine is running");
    return *engine;
}
} // namespace

float DeltaTime() { return Current().DeltaTime(); }
float UnscaledDeltaTime() { return Current().UnscaledDeltaTime(); }
double TimeSinceStart() { return Current().TimeSinceStart(); }
double RealTimeSinceStart() { return Current().RealTimeSinceStart(); }
long long FrameCount() { return Current().FrameCount(); }
float TimeScale() { return Current().TimeScale(); }
void SetTimeScale(float scale) { Current().SetTimeScale(scale); }
std::chrono::system_clock::time_point UtcNow() { return Current().UtcNow(); }
std::chrono::system_clock::time_point LocalNow() { return Current().LocalNow(); }
std::chrono::system_clock::duration LocalTimeOfDay() { return Current().LocalTimeOfDay(); }
std::chrono::sys_days LocalDate() { return Current().LocalDate(); }

} // namespace Platform::Time
