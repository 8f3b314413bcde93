/*
 * Steps time in exact fractions of a second and reads the name of the sprite on show to check a
 * looping picture sequence. Make builds the object with its frames and rate already in place, and
 * Shown records one name per step. The sequencer moves on before it shows, so a fresh one begins
 * at f1 and a re-enabled one at the frame after the last shown.
 */
#include <gtest/gtest.h>

#include "lobby/components/PNGSequencer.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "support/EngineFixture.h"

using namespace Platform;
using namespace Platform::UI;

namespace {

class PNGSequencerTest : public TestSupport::EngineFixture {
protected:
    Image* image = nullptr;

    PNGSequencer* Make(int frameCount, int framesPerSecond) {
        PNGSequencer* sequencer = nullptr;
        // The frames and the rate are filled in after the component is added but inside the build,
        // because the sequence starts when the build ends: f1 is on show before any frame has run.
        engine.BuildTree([&] {
            auto* object = GameObject::Create("Sparkle");
            image = object->AddComponent<Image>();
            sequencer = object->AddComponent<PNGSequencer>();
            for (int i = 0; i < frameCount; ++i) sequencer->frames.push_back(Sprite::Create("f" + std::to_string(i), 8, 8));
            sequencer->framesPerSecond = framesPerSecond;
            return object;
        });
        return sequencer;
    }
    // The frame shown after each of n frames of dt seconds.
    std::vector<std::string> Shown(int n, double dt) {
        std::vector<std::string> out;
        for (int i = 0; i < n; ++i) {
            Frames(1, dt);
            out.push_back(image->SpriteName());
        }
        return out;
    }
};

TEST_F(PNGSequencerTest, FourFramesAtEightPerSecondAdvanceEveryEighthOfASecond) {
    Make(4, 8);
    EXPECT_EQ(image->SpriteName(), "f1") << "the first frame shown is the one after currentFrame";
    // One period is 1 / 8 = 0.125 s, so each step moves by one picture and f3 wraps to f0.
    EXPECT_EQ(Shown(6, 0.125), (std::vector<std::string>{"f2", "f3", "f0", "f1", "f2", "f3"}));
    EXPECT_EQ(Shown(2, 0.0625), (std::vector<std::string>{"f3", "f0"})) << "half a period shows nothing new";
}

TEST_F(PNGSequencerTest, DisablingStopsWhereItIsAndEnablingGoesOnFromThere) {
    auto* sequencer = Make(4, 8);
    Shown(2, 0.125); // f3
    sequencer->SetEnabled(false);
    EXPECT_TRUE(sequencer->continuer);
    EXPECT_EQ(Shown(4, 0.125), (std::vector<std::string>(4, "f3")));
    // Enabling restarts the loop at once: f0 shows without a time step, as the one after f3.
    sequencer->SetEnabled(true);
    EXPECT_FALSE(sequencer->continuer);
    EXPECT_EQ(image->SpriteName(), "f0");
    sequencer->Object().SetActive(false);
    Frames(3, 0.125);
    sequencer->Object().SetActive(true);
    EXPECT_EQ(image->SpriteName(), "f1");
}

TEST_F(PNGSequencerTest, NoFramesOrNoPositiveRateShowsNothing) {
    const struct {
        int frames;
        int rate;
    } cases[] = {{0, 8}, {4, 0}, {4, -3}};
    // The last two cases have frames but a rate that gives no usable period; the 2 s of steps
    // would reveal a loop that started anyway.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.frames) + " frames at " + std::to_string(c.rate));
        Make(c.frames, c.rate);
        Frames(4, 0.5);
        EXPECT_EQ(image->SpriteName(), "");
        EXPECT_EQ(image->sprite, nullptr);
    }
}

TEST_F(PNGSequencerTest, FramesTakenAwayWhileItRunsWrapOrEndTheLoop) {
    auto* sequencer = Make(4, 8);
    Shown(2, 0.125); // currentFrame 3
    // The current index 3 now lies past the end of the two frames left, so the next step must wrap
    // to f0 rather than read index 4 or 3.
    sequencer->frames.resize(2);
    EXPECT_EQ(Shown(2, 0.125), (std::vector<std::string>{"f0", "f1"}));
    // With no frames left the loop ends and the last picture, f1, stays.
    sequencer->frames.clear();
    Frames(3, 0.125);
    EXPECT_EQ(image->SpriteName(), "f1");
}

} // namespace
