/*
 * Checks that a toggle activates one of two child objects and deactivates the other, and that its
 * description follows the state. The pictures are assigned by hand after the component exists, so
 * each Toggle call works with whatever references are set at that moment.
 */
#include <gtest/gtest.h>

#include "lobby/components/SpriteToggle.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Image.h"
#include "support/EngineFixture.h"

using namespace Platform;
using namespace Platform::UI;

namespace {

class SpriteToggleTest : public TestSupport::EngineFixture {};

TEST_F(SpriteToggleTest, ShowsOnePictureOfThePairAtATime) {
    auto* root = GameObject::Create("SoundToggle");
    auto* toggle = root->AddComponent<SpriteToggle>();
    auto* on = GameObject::Create("On", root)->AddComponent<Image>();
    auto* off = GameObject::Create("Off", root)->AddComponent<Image>();
    toggle->onSprite = on;
    toggle->offSprite = off;
    // Covers both changes of state and a repeated true, which must leave the pair as it is.
    const bool states[] = {false, true, true, false};
    for (bool state : states) {
        toggle->Toggle(state);
        EXPECT_EQ(on->Object().ActiveSelf(), state);
        EXPECT_EQ(off->Object().ActiveSelf(), !state);
        EXPECT_EQ(toggle->Describe(), state ? "toggle on" : "toggle off");
    }
}

TEST_F(SpriteToggleTest, AMissingOrDestroyedPictureIsLeftOut) {
    auto* root = GameObject::Create("SoundToggle");
    auto* toggle = root->AddComponent<SpriteToggle>();
    auto* on = GameObject::Create("On", root)->AddComponent<Image>();
    toggle->onSprite = on;
    // The off picture was not assigned, so this call has only the on picture to hide.
    toggle->Toggle(false);
    EXPECT_FALSE(on->Object().ActiveSelf());
    GameObject::Destroy(&on->Object());
    // The frame lets the destruction take effect, so the toggle is left holding a picture that is
    // gone.
    Frames(1);
    toggle->Toggle(true); // nothing left to show: no crash
    EXPECT_EQ(toggle->Describe(), "toggle on");
}

} // namespace
