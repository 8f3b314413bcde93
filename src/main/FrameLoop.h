#pragma once
// The kestro program's main loop: 60 frames per second on the real clock (sooner when a worker
// hands the main thread a result, see FramePacer) until the client quits, a frame or time limit
// is reached, or the script ends with quit.
#include <optional>

#include "main/ScriptDriver.h"

namespace Platform {
class Engine;
}

namespace Kestro {

struct FrameLimits {
    std::optional<long long> frames;
    std::optional<double> seconds;
    double framesPerSecond = 60;
    bool paced = true; // sleep between frames; off for tests on a manual clock
};

// Returns the number of frames run.
long long RunFrameLoop(Platform::Engine& engine, const FrameLimits& limits, ScriptDriver* script,
                       const ScriptDriver::Output& output);

} // namespace Kestro
