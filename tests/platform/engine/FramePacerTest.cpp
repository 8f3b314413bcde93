#include "platform/engine/FramePacer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>
#include <thread>

namespace {

using Platform::FramePacer;

// A frame of a whole second: a wait that ends early can only have been woken.
constexpr double kSlowRate = 1;

TEST(FramePacerTest, AWakeFromAnotherThreadRunsTheNextFrameEarly) {
    FramePacer pacer(kSlowRate);
    std::thread worker([] { FramePacer::WakeEarly(); });
    worker.join();
    pacer.WaitForNextFrame();
    EXPECT_EQ(pacer.EarlyFrames(), 1);
    // The wake is used up: the next wait is an ordinary one (a short frame keeps the test quick).
    FramePacer quick(200, 1000);
    quick.WaitForNextFrame();
    EXPECT_EQ(quick.EarlyFrames(), 0);
}

TEST(FramePacerTest, WorkTheLoopQueuesForItselfDoesNotShortenItsFrame) {
    FramePacer pacer(50);
    pacer.WaitForNextFrame(); // the loop's thread is now known
    FramePacer::WakeEarly();
    pacer.WaitForNextFrame();
    EXPECT_EQ(pacer.EarlyFrames(), 0);
}

TEST(FramePacerTest, ManyWakesMakeOneEarlyFrame) {
    FramePacer pacer(kSlowRate);
    std::thread worker([] {
        for (int i = 0; i < 100; ++i) FramePacer::WakeEarly();
    });
    worker.join();
    pacer.WaitForNextFrame();
    FramePacer quick(200, 1000);
    quick.WaitForNextFrame();
    EXPECT_EQ(pacer.EarlyFrames() + quick.EarlyFrames(), 1);
}

TEST(FramePacerTest, RefusesRatesThatAreNotPositiveNumbers) {
    for (double rate : {0.0, -60.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        EXPECT_THROW(FramePacer{rate}, std::invalid_argument) << rate;
        EXPECT_THROW((FramePacer{60, rate}), std::invalid_argument) << rate;
    }
}

} // namespace
