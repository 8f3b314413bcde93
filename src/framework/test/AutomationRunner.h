#pragma once
// Runs scripted test steps one after another on this component: Enter, the step's Run routine to
// its end, Exit, then the next step. Main thread; the run stops with the component's object.
#include <memory>
#include <vector>

#include "framework/test/Automator.h"
#include "platform/engine/Component.h"

namespace Ostrel::Test {

class AutomationRunner : public Platform::Component {
public:
    Platform::RoutineHandle RunAutomators(std::vector<std::shared_ptr<Automator>> steps);

private:
    Platform::Routine RunSteps(std::vector<std::shared_ptr<Automator>> steps);
};

} // namespace Ostrel::Test
