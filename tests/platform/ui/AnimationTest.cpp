/*
 * Steps the engine in fixed frames and checks what a SkeletonAnimation's tracks and a
 * ParticleSystem have done by then. SetUp subscribes to the start, complete and end signals of the
 * animation state and logs each with the current frame count, so comparing one list of strings
 * proves both order and timing. The animation tests use frames of 0.125 s, which binary floats
 * hold exactly, so clip ends fall on whole frames.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/ui/ParticleSystem.h"
#include "platform/ui/SkeletonAnimation.h"
#include "support/EngineFixture.h"

using namespace Platform;
using namespace Platform::UI;

namespace {

class AnimationTest : public TestSupport::EngineFixture {
protected:
    SkeletonAnimation* figure = nullptr;
    // Filled by the listeners from SetUp in the order the signals fire, across all tracks.
    std::vector<std::string> events;

    void SetUp() override {
        figure = GameObject::Create("Figure")->AddComponent<SkeletonAnimation>();
        figure->skeletonData = SkeletonData::Create("hostess", {{"depress", 0.5f}, {"idle", 1.0f}, {"wave", 0.25f}}, {"default", "gold"});
        figure->Initialize(true);
        auto& state = figure->State();
        state.Start.Add([this](TrackEntry& e) { events.push_back(Stamp("start ", e)); });
        state.Complete.Add([this](TrackEntry& e) { events.push_back(Stamp("complete ", e)); });
        state.End.Add([this](TrackEntry& e) { events.push_back(Stamp("end ", e)); });
    }
    // Reads the frame count when called, so it has to run inside the listener for the stamp to
    // tell when the signal fired.
    std::string Stamp(const char* what, const TrackEntry& e) const {
        return what + e.AnimationName() + " @" + std::to_string(engine.FrameCount());
    }
};

// Frames of 0.125 s: 0.5 s is 4 frames, 1 s is 8.
TEST_F(AnimationTest, QueuedEntriesCompleteInOrderByFrameTime) {
    auto& state = figure->State();
    auto depress = state.SetAnimation(0, "depress", false);
    std::vector<std::string> own;
    depress->Complete.Add([&](TrackEntry&) { own.push_back("entry complete @" + std::to_string(engine.FrameCount())); events.push_back("entry"); });
    state.AddAnimation(0, "wave", false, 0);
    state.AddAnimation(0, "idle", true, 0);
    // Depress ends on frame 4, wave two frames later on 6, and idle's first loop eight later on
    // 14. Idle loops, so it completes without an end.
    Frames(14, 0.125);
    EXPECT_EQ(events, (std::vector<std::string>{
        "start depress @0",
        "entry", "complete depress @4", "end depress @4", "start wave @4",
        "complete wave @6", "end wave @6", "start idle @6",
        "complete idle @14"}))
        << "per-entry callbacks run before the state's";
    EXPECT_EQ(own, (std::vector<std::string>{"entry complete @4"}));
}

// With a delay of 0.25 s wave cuts in on frame 2, long before idle's 1 s loop would complete on
// frame 8.
TEST_F(AnimationTest, DelayCountsFromTheStartOfThePreviousEntry) {
    auto& state = figure->State();
    state.SetAnimation(0, "idle", true);
    state.AddAnimation(0, "wave", false, 0.25f);
    Frames(2, 0.125);
    EXPECT_EQ(state.GetCurrent(0)->AnimationName(), "wave");
    EXPECT_EQ(events.back(), "start wave @2");
}

TEST_F(AnimationTest, NegativeTimeScalePlaysBackwardsButCompletesOnTime) {
    figure->timeScale = -1;
    figure->State().SetAnimation(0, "depress", false);
    Frames(2, 0.125);
    // Two frames are half of the 0.5 s clip; the other half brings completion on frame 4, as in
    // forward play.
    EXPECT_FLOAT_EQ(figure->State().GetCurrent(0)->AnimationTime(), 0.25f);
    Frames(2, 0.125);
    EXPECT_EQ(events.back(), "complete depress @4");
}

TEST_F(AnimationTest, ClearAndEmptyTracksStopCompletions) {
    auto& state = figure->State();
    state.SetAnimation(1, "idle", true);
    state.ClearTracks();
    EXPECT_EQ(events.back(), "end idle @0");
    state.SetAnimation(0, "wave", false);
    // Wave finishes on frame 2 and the empty entry lasts 0.25 s more, hence its end on frame 4.
    state.AddEmptyAnimation(0, 0.25f, 0);
    Frames(6, 0.125);
    EXPECT_EQ(state.GetCurrent(0), nullptr) << "a finished empty animation frees the track";
    EXPECT_EQ(events.back(), std::string("end ") + TrackEntry::kEmptyName + " @4");
}

// The throw comes before any signal fires, so the log stays empty.
TEST_F(AnimationTest, UnknownNamesRaiseArgumentErrors) {
    EXPECT_THROW(figure->State().SetAnimation(0, "dance", false), std::invalid_argument);
    EXPECT_THROW(figure->State().AddAnimation(0, "dance", false, 0), std::invalid_argument);
    EXPECT_THROW(figure->SetSkin("platinum"), std::invalid_argument);
    figure->SetSkin("gold");
    EXPECT_EQ(figure->SkinName(), "gold");
    EXPECT_TRUE(events.empty());
}

TEST_F(AnimationTest, ParticlesEmitAtTheirRateAndStopAndClear) {
    auto* p = GameObject::Create("Chips")->AddComponent<ParticleSystem>();
    p->emissionRate = 10;
    p->startLifetime = 10;
    p->Play();
    Frames(10, 0.1);
    // Ten frames of 0.1 s at 10 per second give 10 particles, and a lifetime of 10 s keeps them
    // all alive through the later frames.
    EXPECT_EQ(p->ParticleCount(), 10u);
    p->Stop();
    Frames(5, 0.1);
    EXPECT_EQ(p->ParticleCount(), 10u) << "stopping ends emission, not the particles";
    p->Clear();
    EXPECT_EQ(p->ParticleCount(), 0u);
    // Setting index 2 on an empty list grows it to three; reading past the end gives null.
    p->SetSpriteFrame(2, Sprite::Create("chip_red", 8, 8));
    EXPECT_EQ(p->SpriteFrameCount(), 3);
    EXPECT_EQ(p->SpriteFrame(2)->name, "chip_red");
    EXPECT_EQ(p->SpriteFrame(7), nullptr);
}

} // namespace
