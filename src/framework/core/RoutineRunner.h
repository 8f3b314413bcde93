#pragma once
// Runs a routine for code that has no live component of its own, on a throw-away persistent
// object that goes away when the routine ends.
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace Ostrel::Core {

class RoutineRunnerInstance : public Platform::Component {
public:
    // Runs the routine here and destroys this object once it has ended.
    Platform::RoutineHandle ProcessWork(Platform::Routine routine);
};

class RoutineRunner {
public:
    static Platform::RoutineHandle Start(Platform::Routine routine);
};

} // namespace Ostrel::Core
