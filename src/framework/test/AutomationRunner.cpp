/*
 * Runs test steps strictly in sequence as one routine on the component, skipping null entries.
 */
#include "framework/test/AutomationRunner.h"

namespace Ostrel::Test {

Platform::RoutineHandle AutomationRunner::RunAutomators(std::vector<std::shared_ptr<Automator>> steps) {
    return StartRoutine(RunSteps(std::move(steps)));
}

// The list is taken by value so that the suspended routine owns its steps.
Platform::Routine AutomationRunner::RunSteps(std::vector<std::shared_ptr<Automator>> steps) {
    for (const auto& step : steps) {
        if (!step) continue;
        step->Enter();
        co_await StartRoutine(step->Run());
        step->Exit();
    }
}

} // namespace Ostrel::Test
