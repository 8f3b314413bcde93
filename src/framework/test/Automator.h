#pragma once
// One step of a scripted test run (see AutomationRunner): Enter, the Run routine, Exit. The wait
// helpers run their routine through RoutineRunner and fill the result's Value when they end.
// Main thread: every hook and every wait step runs in the frame loop.
#include <memory>
#include <string>
#include <string_view>

#include "platform/engine/Routine.h"

namespace Ostrel::Test {

class Automator {
public:
    template <class T>
    struct Result {
        Platform::RoutineHandle Routine;
        T Value{};
    };
    template <class T>
    using ResultPtr = std::shared_ptr<Result<T>>;

    virtual ~Automator() = default;

    virtual void Enter() {}
    virtual void Exit() {}
    // Ends at once unless a step overrides it.
    virtual Platform::Routine Run();

    void Accept(std::string_view /*message*/) {}
    void Fail(std::string_view /*message*/) {}
    void Assert(bool /*condition*/, std::string_view /*message*/) {}

    // Value: an active object of that name exists, checked each frame until found or until the
    // first frame after the deadline.
    static ResultPtr<bool> WaitForSceneObject(std::string name, int timeoutMS);
    // Value: the object was found by name and is switched on itself before the deadline.
    static ResultPtr<bool> WaitForSceneObjectActive(std::string name, int timeoutMS);

    // The result's routine, for Run to await: co_await StartSubroutine(result).
    template <class T>
    static Platform::RoutineHandle StartSubroutine(const ResultPtr<T>& result) {
        return result ? result->Routine : Platform::RoutineHandle{};
    }

protected:
    Automator() = default;
};

} // namespace Ostrel::Test
