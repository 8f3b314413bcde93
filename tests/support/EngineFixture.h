#pragma once
// A headless engine on a manual clock, for tests that step frames.
#include <gtest/gtest.h>

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"

namespace TestSupport {

class EngineFixture : public ::testing::Test {
protected:
    Platform::ManualClock clock;
    Platform::Engine engine{clock};

    // Advances the clock by dt and runs one frame, n times.
    void Frames(int n, double dt = 1.0 / 60.0) {
        for (int i = 0; i < n; ++i) {
            clock.Advance(dt);
            engine.Step();
        }
    }

    // Steps frames until the predicate holds; false when it did not within the limit.
    template <class Pred>
    bool FramesUntil(Pred pred, int limit = 600, double dt = 1.0 / 60.0) {
        for (int i = 0; i < limit; ++i) {
            if (pred()) return true;
            Frames(1, dt);
        }
        return pred();
    }
};

} // namespace TestSupport
