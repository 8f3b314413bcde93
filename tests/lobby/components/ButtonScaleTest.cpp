/*
 * Feeds simulated pointer events to a scaling button and steps time by fixed amounts, then reads
 * the transform to see how far each tween has got. The shared object starts at scale 2, so a
 * result such as 1.8 proves that the factor applies to the recorded scale and not to 1. SetUp runs
 * one frame before a test acts, because the effect takes its scale and joins the click when it
 * starts.
 */
#include <gtest/gtest.h>

#include "lobby/components/ButtonScale.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Tweens.h"
#include "support/EngineFixture.h"

using namespace Platform;
using namespace Platform::UI;

namespace {

class ButtonScaleTest : public TestSupport::EngineFixture {
protected:
    GameObject* object = nullptr;
    Button* button = nullptr;
    ButtonScale* scale = nullptr;
    int clicks = 0;

    void SetUp() override {
        object = GameObject::Create("PlayButton");
        object->Transform().localScale = {2, 2, 1};
        object->AddComponent<Image>()->SetSprite(Sprite::Create("play", 100, 100));
        button = object->AddComponent<Button>();
        button->AddListener([this] { ++clicks; });
        scale = object->AddComponent<ButtonScale>();
        Frames(1); // the effect starts: it records the scale and joins the click
    }
    float ScaleX() const { return object->Transform().localScale.x; }
};

// The press needs 0.2 s to reach 2 * 0.9 = 1.8, then 0.2 / 1.3 = 0.154 s to return. The steps fall
// on both sides of that: 0.15 s is just short, 0.005 s more is just past. The final count of zero
// shows that no tween lingers.
TEST_F(ButtonScaleTest, APressShrinksOverItsDurationAndSpringsBackFaster) {
    EXPECT_FLOAT_EQ(scale->mScale.x, 2);
    EXPECT_TRUE(scale->mStarted);
    ASSERT_TRUE(Input::Tap(*object));
    EXPECT_EQ(clicks, 1);
    Frames(1, 0.1);
    EXPECT_GT(ScaleX(), 1.8f);
    EXPECT_LT(ScaleX(), 2.0f);
    Frames(1, 0.1);
    EXPECT_FLOAT_EQ(ScaleX(), 1.8f) << "0.9 of the start after 0.2 s";
    EXPECT_FLOAT_EQ(object->Transform().localScale.z, 0.9f);
    Frames(1, 0.15);
    EXPECT_LT(ScaleX(), 2.0f) << "0.2 / 1.3 s back: not there after 0.15 s";
    Frames(1, 0.005);
    EXPECT_FLOAT_EQ(ScaleX(), 2.0f);
    EXPECT_EQ(Tweens::ActiveCount(), 0u);
}

// The tap comes 0.1 s into the hover tween, which heads for 1.9. If that tween still ran beside
// the press, the scale would not settle at exactly 1.8.
TEST_F(ButtonScaleTest, APressCancelsTheTweensThatRun) {
    Input::PointerEnter(*object);
    Frames(1, 0.1);
    ASSERT_TRUE(Input::Tap(*object));
    Frames(1, 0.2);
    EXPECT_FLOAT_EQ(ScaleX(), 1.8f) << "the hover tween no longer pulls";
}

TEST_F(ButtonScaleTest, HoverShrinksOnlyAnInteractableButtonButLeavingAlwaysRestores) {
    Input::PointerEnter(*object);
    Frames(1, 0.2);
    EXPECT_FLOAT_EQ(ScaleX(), 1.9f);
    EXPECT_TRUE(button->IsHovered()) << "the button hears the pointer too";
    Input::PointerExit(*object);
    Frames(1, 0.2);
    EXPECT_FLOAT_EQ(ScaleX(), 2.0f);

    button->interactable = false;
    EXPECT_FALSE(Input::Tap(*object));
    scale->OnPress(); // a press that reaches the effect by another road
    Input::PointerEnter(*object);
    Frames(1, 0.2);
    EXPECT_FLOAT_EQ(ScaleX(), 2.0f) << "not interactable: nothing moves";
    // Moved by hand, since the scale is already 2 here and a restore on leaving would otherwise
    // prove nothing.
    object->Transform().localScale = {1.5f, 1.5f, 1};
    Input::PointerExit(*object);
    Frames(1, 0.2);
    EXPECT_FLOAT_EQ(ScaleX(), 2.0f) << "leaving puts the recorded scale back";
}

TEST_F(ButtonScaleTest, ADestroyedEffectLeavesTheButtonsClick) {
    GameObject::Destroy(scale);
    Frames(1);
    ASSERT_TRUE(Input::Tap(*object));
    EXPECT_EQ(clicks, 1);
    Frames(1, 0.2);
    EXPECT_FLOAT_EQ(ScaleX(), 2.0f);
}

TEST_F(ButtonScaleTest, AnotherTargetScalesAndItsSpringBackOutlivesTheEffect) {
    auto* holder = GameObject::Create("Holder");
    auto* art = GameObject::Create("Art", holder);
    holder->AddComponent<Image>()->SetSprite(Sprite::Create("frame", 100, 100));
    auto* other = holder->AddComponent<Button>();
    auto* effect = holder->AddComponent<ButtonScale>();
    // Both are set before the first frame, when the effect starts and needs its target and button.
    effect->tweenTarget = art;
    effect->button = other;
    Frames(1);
    ASSERT_TRUE(Input::Tap(*holder));
    Frames(1, 0.2);
    EXPECT_FLOAT_EQ(art->Transform().localScale.x, 0.9f);
    EXPECT_FLOAT_EQ(holder->Transform().localScale.x, 1.0f);
    // Destroyed once the shrink is done; the 0.2 s that follow cover the 0.154 s spring back.
    GameObject::Destroy(effect);
    Frames(2, 0.1);
    EXPECT_FLOAT_EQ(art->Transform().localScale.x, 1.0f);
}

} // namespace
