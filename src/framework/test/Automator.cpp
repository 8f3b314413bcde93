/*
 * Provides the default empty step and two waits that poll for a scene object once per frame. Each
 * wait allocates a shared result, starts a routine that also holds it, and returns at once. Value
 * stays false until the routine ends, so callers await the result's Routine before reading it.
 */
#include "framework/test/Automator.h"

#include <chrono>

#include "framework/core/RoutineRunner.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace Ostrel::Test {
namespace {

using TimePoint = std::chrono::system_clock::time_point;

TimePoint LocalNow() { return Platform::Engine::Current()->LocalNow(); }

TimePoint Deadline(int timeoutMS) { return LocalNow() + std::chrono::milliseconds(timeoutMS); }

Platform::GameObject* FindActive(const std::string& name) {
    return Platform::Engine::Current()->FindByName(name);
}

Platform::Routine WaitForObject(std::string name, TimePoint deadline, Automator::ResultPtr<bool> result) {
    while (!FindActive(name) && LocalNow() <= deadline) co_await Platform::Wait::NextFrame();
    // Looks once more after the loop, so an object that appears in the first frame past the
    // deadline still counts.
    result->Value = FindActive(name) != nullptr;
}

Platform::Routine WaitForObjectActive(std::string name, TimePoint deadline, Automator::ResultPtr<bool> result) {
    Platform::GameObject* found = FindActive(name);
    while (!found && LocalNow() <= deadline) {
        co_await Platform::Wait::NextFrame();
        found = FindActive(name);
    }
    // The object may be destroyed while this routine is suspended, so it is held weakly and
    // fetched again for each check; a missing object ends the wait with false. Both loops share
    // one deadline, so a slow find leaves less time for activation.
    Platform::Weak<Platform::GameObject> object(found);
    while (object.Get() && !object.Get()->ActiveSelf() && LocalNow() <= deadline)
        co_await Platform::Wait::NextFrame();
    result->Value = object.Get() && object.Get()->ActiveSelf();
}

} // namespace

Platform::Routine Automator::Run() { co_return; }

Automator::ResultPtr<bool> Automator::WaitForSceneObject(std::string name, int timeoutMS) {
    auto result = std::make_shared<Result<bool>>();
    result->Routine = Core::RoutineRunner::Start(WaitForObject(std::move(name), Deadline(timeoutMS), result));
    return result;
}

Automator::ResultPtr<bool> Automator::WaitForSceneObjectActive(std::string name, int timeoutMS) {
    auto result = std::make_shared<Result<bool>>();
    result->Routine = Core::RoutineRunner::Start(WaitForObjectActive(std::move(name), Deadline(timeoutMS), result));
    return result;
}

} // namespace Ostrel::Test
