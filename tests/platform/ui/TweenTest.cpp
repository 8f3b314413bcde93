/*
 * Checks easing curves at chosen points and the life of tweens from start to completion, kill or
 * loss of their target. The tween tests start tweens on objects or callbacks, step the engine with
 * Frames at a fixed time per frame, and then look at the target's values, the completion counters
 * and the number of tweens still active.
 */
#include <gtest/gtest.h>

#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Easing.h"
#include "platform/ui/Image.h"
#include "platform/ui/Tweens.h"
#include "support/EngineFixture.h"

using namespace Platform;
using namespace Platform::UI;

namespace {

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

class EaseTest : public ::testing::TestWithParam<EaseCase> {};

TEST_P(EaseTest, Curve) { EXPECT_NEAR(Evaluate(GetParam().ease, GetParam().t), GetParam().expected, 1e-5); }

// The points follow from the formulas: InOutCubic at 0.25 is 4 * 0.25^3 = 0.0625 and at 0.75 is 1
// - 4 * 0.25^3 = 0.9375; OutQuad at 0.5 is 1 - 0.5^2 = 0.75. The overshooting curves are checked
// at their end, where they must settle on 1.
INSTANTIATE_TEST_SUITE_P(Points, EaseTest, ::testing::Values(
    EaseCase{Ease::Linear, 0.25f, 0.25f}, EaseCase{Ease::InOutCubic, 0.25f, 0.0625f},
    EaseCase{Ease::InOutCubic, 0.5f, 0.5f}, EaseCase{Ease::InOutCubic, 0.75f, 0.9375f},
    EaseCase{Ease::InQuart, 0.5f, 0.0625f}, EaseCase{Ease::OutQuad, 0.5f, 0.75f},
    EaseCase{Ease::OutBack, 1, 1}, EaseCase{Ease::OutBounce, 1, 1}, EaseCase{Ease::InExpo, 0, 0},
    EaseCase{Ease::OutElastic, 1, 1}));

class TweenTest : public TestSupport::EngineFixture {};

TEST_F(TweenTest, CompletesAfterDelayAndDuration) {
    auto* o = GameObject::Create("Badge");
    int done = 0;
    long long doneFrame = 0;
    Tweens::LocalMoveX(*o, 100, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f).OnComplete([&] {
        ++done;
        doneFrame = engine.FrameCount();
    });
    // Steps of 0.125 are exact in binary, so no rounding can move the end to another frame. Two
    // frames use up the delay and two more cover half of the 0.5 seconds.
    Frames(4, 0.125);
    EXPECT_FLOAT_EQ(o->Transform().anchoredPosition.x, 50) << "half way after the delay";
    Frames(4, 0.125);
    EXPECT_EQ(done, 1);
    // Delay and duration make 0.75 seconds, which is 6 frames of 0.125.
    EXPECT_EQ(doneFrame, 6);
    EXPECT_FLOAT_EQ(o->Transform().anchoredPosition.x, 100);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, KillByTargetWithOrWithoutCompletion) {
    auto* a = GameObject::Create("A");
    auto* b = GameObject::Create("B");
    int doneA = 0, doneB = 0;
    Tweens::Scale(*a, 2, 1).OnComplete([&] { ++doneA; });
    Tweens::Rotate(*a, 90, 1);
    Tweens::Scale(*b, 3, 1).OnComplete([&] { ++doneB; });
    Frames(1, 0.1);
    // The count covers the scale and the rotation, as both have this object as their target.
    EXPECT_EQ(Tweens::KillTweensOf(*a), 2);
    // Killing with completion puts the value at its end and runs the callback, hence scale 3 and
    // one call below.
    EXPECT_EQ(Tweens::KillTweensOf(*b, true), 1);
    // Two more seconds outlast the one-second tweens, so one that survived the kill would show
    // itself.
    Frames(20, 0.1);
    EXPECT_EQ(doneA, 0);
    EXPECT_EQ(doneB, 1);
    EXPECT_FLOAT_EQ(b->Transform().localScale.x, 3);
    EXPECT_LT(a->Transform().localScale.x, 2);
}

TEST_F(TweenTest, DiesWithItsTarget) {
    auto* o = GameObject::Create("Toast");
    auto* image = o->AddComponent<Image>();
    auto* group = o->AddComponent<CanvasGroup>();
    int done = 0;
    Tweens::Fade(*image, 0, 1).OnComplete([&] { ++done; });
    Tweens::Fade(*group, 0, 1).OnComplete([&] { ++done; });
    // A value tween has just a callback, so the object is passed as the target whose end also ends
    // the tween.
    Tweens::Value(0, 1, 1, [&](float) {}, o).OnComplete([&] { ++done; });
    Frames(2, 0.1);
    GameObject::Destroy(o);
    Frames(20, 0.1);
    EXPECT_EQ(done, 0);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

TEST_F(TweenTest, YoyoLoopsEndWhereTheyStarted) {
    float last = -1;
    int done = 0;
    auto h = Tweens::Value(1, 0.5f, 1, [&](float v) { last = v; }).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo).OnComplete([&] { ++done; });
    // The two loops take one second each, 1 down to 0.5 and back. After 1.5 seconds the value is
    // 0.75 on its way up; the next second passes the end.
    Frames(15, 0.1);
    EXPECT_NEAR(last, 0.75f, 1e-4) << "half way back";
    Frames(10, 0.1);
    EXPECT_EQ(done, 1);
    EXPECT_FLOAT_EQ(last, 1);
    EXPECT_FALSE(h.IsActive());
    h.Kill(true); // harmless after the end
    EXPECT_EQ(done, 1);
}

} // namespace
