/*
 * Checks that Tweaks answers reads with the caller's default whatever was written before, and that
 * Rotator lowers its object's rotation by speed times frame time. Only the Rotator test needs the
 * engine fixture, and its angle accumulates from one step to the next.
 */
#include <gtest/gtest.h>

#include <string>

#include "framework/development/Rotator.h"
#include "framework/development/Tweaks.h"
#include "platform/engine/GameObject.h"
#include "support/EngineFixture.h"

namespace Ostrel::Development::MCM {
namespace {

TEST(TweaksTest, ReadsAnswerTheirDefaultsEvenAfterWrites) {
    Tweaks::Set("ExternalWebView", true);
    Tweaks::Set("Speed", 12);
    Tweaks::Set("Name", std::string("x"));
    Tweaks::Trigger("Name", "y");
    EXPECT_FALSE(Tweaks::GetBool("ExternalWebView", false));
    EXPECT_TRUE(Tweaks::GetBool("ExternalWebView", true));
    EXPECT_EQ(Tweaks::GetInt("Speed", 7), 7);
    // 1LL << 40 does not fit in 32 bits, so a narrowed default would show here.
    EXPECT_EQ(Tweaks::GetLong("Speed", 1LL << 40), 1LL << 40);
    EXPECT_EQ(Tweaks::GetFloat("Speed", 0.25f), 0.25f);
    EXPECT_EQ(Tweaks::Get<std::string>("Name", "default"), "default");
    EXPECT_EQ(Tweaks::NumTweaks(), 0);
    EXPECT_FALSE(Tweaks::HasTweak("Speed"));
    EXPECT_FALSE(Tweaks::Remove("Speed"));
    // Starts non-empty to prove that a failed read still clears the output.
    std::string value = "stale";
    EXPECT_FALSE(Tweaks::TryGetString("Name", value));
    EXPECT_EQ(value, "");
    EXPECT_EQ(Tweaks::GetTweaksDescriptionAsJson(), "{}");
    EXPECT_EQ(Tweaks::GetTweaksDescriptionAsHtml(), "");
}

class RotatorTest : public TestSupport::EngineFixture {};

TEST_F(RotatorTest, TurnsClockwiseBySpeedTimesFrameTime) {
    auto* spinner = Platform::GameObject::Create("Spinner");
    auto* rotator = spinner->AddComponent<Rotator>();
    EXPECT_EQ(rotator->rotationSpeed, 5.0f);
    Frames(1, 0.5); // the first frame starts the component, then turns it
    EXPECT_FLOAT_EQ(spinner->Transform().rotation, -2.5f);
    rotator->rotationSpeed = 90;
    Frames(2, 0.25);
    // Two frames at the new speed add 2 * 0.25 * 90 = 45 degrees to the 2.5 already turned.
    EXPECT_FLOAT_EQ(spinner->Transform().rotation, -2.5f - 45.0f);
}

} // namespace
} // namespace Ostrel::Development::MCM
