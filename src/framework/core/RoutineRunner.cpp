#include "framework/core/RoutineRunner.h"

#include "platform/engine/GameObject.h"
#include "platform/engine/Weak.h"

namespace Ostrel::Core {
namespace {

Platform::Routine RunThenDestroy(Platform::Routine routine, Platform::GameObject& object) {
    // A failing routine still takes its runner object with it, so errors leave no empty
    // persistent objects behind.
    struct DestroyOnExit {
        Platform::Weak<Platform::GameObject> object;
        ~DestroyOnExit() {
            if (auto* o = object.Get()) o->Destroy();
        }
    } guard{&object};
    co_await std::move(routine);
}

} // namespace

Platform::RoutineHandle RoutineRunnerInstance::ProcessWork(Platform::Routine routine) {
    return StartRoutine(RunThenDestroy(std::move(routine), Object()));
}

Platform::RoutineHandle RoutineRunner::Start(Platform::Routine routine) {
    auto* object = Platform::GameObject::Create("RoutineRunner");
    object->DontDestroyOnLoad();
    return object->AddComponent<RoutineRunnerInstance>()->ProcessWork(std::move(routine));
}

} // namespace Ostrel::Core
