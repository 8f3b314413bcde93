/*
 * Checks the corner navigation button as a stack of states, logo at the bottom, that grows as
 * screens open and shrinks as they close or the button is tapped. Tests are mostly written as
 * scripts: Run turns each word into an event, a tap, a wait or a change of the viewport, and the
 * outcome is read from the stack, the current animation and the events ChromeFixture logged. The
 * viewport matters because the same event acts differently over the main row and over a sub-lobby.
 * A tap posts its navigation event first and pops its state once the press animation has ended, so
 * the order of words in a script is part of the case.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "ChromeFixture.h"
#include "lobby/chrome/NavButtonWidget.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/SkeletonAnimation.h"

using namespace ChromeTests;
using Platform::UI::SkeletonData;

namespace {

class NavButtonTest : public ChromeFixture {
protected:
    NavButtonWidget* Nav() const { return parts.navButton; }

    // Writes the stack from bottom to top, so the state on show is the last one: "logo>home>back"
    // means Back is showing.
    std::string Stack() const {
        std::string out;
        for (auto state : Nav()->stateStack) out += (out.empty() ? "" : ">") + NavButtonWidget::StateString(state);
        return out;
    }
    std::string Anim() const {
        auto current = Nav()->buttonAnim->State().GetCurrent(0);
        return current ? current->AnimationName() : "none";
    }
    bool Tap() { return Platform::UI::Input::Tap(Nav()->Object()); }

    // Runs a script of steps: an event key, "tap", "press" (the press animation plays out),
    // "subLobby" or "mainRow" (what the viewport shows).
    void Run(const std::string& script) {
        // Steps are split on whitespace and run in order. A word that is not one of the named
        // steps is posted as an event key, so a misspelt step fails no check here and simply
        // becomes an event. The result of a tap is dropped, which lets scripts tap a locked
        // button.
        std::istringstream in(script);
        std::string step;
        while (in >> step) {
            if (step == "tap")
                Tap();
            else if (step == "press")
                Frames(30);
            else if (step == "subLobby")
                viewport->SetActive(false);
            else if (step == "mainRow")
                viewport->SetActive(true);
            else
                Post(step);
        }
    }
};

TEST_F(NavButtonTest, StartsOnTheLogoWithItsIdle) {
    EXPECT_EQ(Stack(), "logo");
    EXPECT_EQ(Anim(), "idle-logo");
    EXPECT_EQ(Nav()->GetCurrentState(), NavButtonWidget::NavButtonState::Logo);
}

// One script with the state it must end in. The posted list covers just the keys ChromeFixture
// listens to, so the events the script itself sends do not show up in it.
struct SequenceCase {
    const char* name;
    const char* script;
    const char* stack;
    const char* anim;
    std::vector<std::string> posted;
};

class NavButtonSequenceTest : public NavButtonTest, public ::testing::WithParamInterface<SequenceCase> {};

TEST_P(NavButtonSequenceTest, TheStackFollowsTheScreens) {
    const auto& c = GetParam();
    Run(c.script);
    EXPECT_EQ(Stack(), c.stack);
    EXPECT_EQ(Anim(), c.anim);
    EXPECT_EQ(posted, c.posted);
}

// Most cases differ only in when a close arrives. With "tap VAULT_CLOSE press" the stack is
// logo>home>back at the tap, the close leaves it alone and the end of the press pops Back, giving
// logo>home. VIP_CLOSE over the main row clears the whole stack instead of popping one, and closes
// beyond the bottom never remove the logo. Home taps switch to mainRow before the press ends, as
// the real screen would by then.
INSTANTIATE_TEST_SUITE_P(
    Sequences, NavButtonSequenceTest,
    ::testing::Values(
        SequenceCase{"SubLobbyShowsHome", "subLobby SUBMENU_OPENED", "logo>home", "idle-home", {}},
        SequenceCase{"GameOverSubLobbyShowsBack", "subLobby SUBMENU_OPENED WEBVIEW_OPENED", "logo>home>back",
                     "idle-back", {}},
        SequenceCase{"BackTapPopsToHomeAfterItsPress", "subLobby SUBMENU_OPENED WEBVIEW_OPENED tap press",
                     "logo>home", "idle-home", {"NAVIGATION_BACK"}},
        SequenceCase{"HomeTapPopsToTheLogo", "subLobby SUBMENU_OPENED tap mainRow press", "logo", "idle-logo",
                     {"NAVIGATION_HOME"}},
        SequenceCase{"TheTypicalRoadThereAndBack",
                     "subLobby SUBMENU_OPENED WEBVIEW_OPENED tap press tap mainRow press", "logo", "idle-logo",
                     {"NAVIGATION_BACK", "NAVIGATION_HOME"}},
        SequenceCase{"APageClosedByOtherMeansPopsOne", "WEBVIEW_OPENED WEBVIEW_CLOSED", "logo", "idle-logo", {}},
        SequenceCase{"SurplusClosesKeepTheLogo", "WEBVIEW_CLOSED WEBVIEW_CLOSED VIP_CLOSE", "logo", "idle-logo", {}},
        SequenceCase{"LogoTapPostsNothingAndPlaysNoPress", "tap", "logo", "idle-logo", {}},
        SequenceCase{"VipOverTheMainRowShowsHome", "VIP_OPEN", "logo>home", "idle-home", {}},
        SequenceCase{"VipCloseOverTheMainRowResetsEverything", "VIP_OPEN SUBMENU_OPENED WEBVIEW_OPENED VIP_CLOSE",
                     "logo", "idle-logo", {}},
        SequenceCase{"VaultOverASubLobbyPushesBackAndItsClosePopsIt",
                     "subLobby SUBMENU_OPENED VAULT_OPEN VAULT_CLOSE", "logo>home", "idle-home", {}},
        SequenceCase{"VaultCloseDuringATapLeavesThePopToTheTap",
                     "subLobby SUBMENU_OPENED VAULT_OPEN tap VAULT_CLOSE press", "logo>home", "idle-home",
                     {"NAVIGATION_BACK"}},
        SequenceCase{"ResetReturnsToTheLogo", "subLobby SUBMENU_OPENED WEBVIEW_OPENED RESET_NAV_HOME_BUTTON_STACK",
                     "logo", "idle-logo", {}},
        // The game page closes as the Back tap's press plays: one pop, not two, so the player
        // who returns to the sub-lobby still has Home.
        SequenceCase{"PageCloseDuringTheBackPressPopsOnce",
                     "subLobby SUBMENU_OPENED WEBVIEW_OPENED tap WEBVIEW_CLOSED press", "logo>home", "idle-home",
                     {"NAVIGATION_BACK"}},
        SequenceCase{"PageCloseAfterTheBackPressPopsNothingMore",
                     "subLobby SUBMENU_OPENED WEBVIEW_OPENED tap press WEBVIEW_CLOSED", "logo>home", "idle-home",
                     {"NAVIGATION_BACK"}},
        SequenceCase{"LockedShowsDeactivatedAndIgnoresTaps", "SUBMENU_OPENED BACK_BUTTON_LOCKED tap press",
                     "logo>home", "deactivated-home", {}},
        SequenceCase{"UnlockedTakesTapsAgain", "subLobby SUBMENU_OPENED BACK_BUTTON_LOCKED BACK_BUTTON_UNLOCKED tap "
                                               "mainRow press",
                     "logo", "idle-logo", {"NAVIGATION_HOME"}}),
    [](const auto& info) { return std::string(info.param.name); });

// Both flags go up with the tap and must come down together when the press has played; a flag left
// up would affect later taps and closes.
TEST_F(NavButtonTest, ThePressPlaysOnceForTheStateAfterTheListenersRan) {
    Run("SUBMENU_OPENED WEBVIEW_OPENED");
    ASSERT_TRUE(Tap());
    EXPECT_EQ(Anim(), "depress-back");
    EXPECT_TRUE(Nav()->isAnimating);
    EXPECT_TRUE(Nav()->isClicked);
    Frames(30);
    EXPECT_FALSE(Nav()->isAnimating);
    EXPECT_FALSE(Nav()->isClicked);
}

// The page's close and the tap's own pop compete for the same Back state. After that single pop
// the tap must count as finished: if it still seemed pending, VAULT_CLOSE would leave its pop to a
// press that has already ended, and Back would stay on top.
TEST_F(NavButtonTest, APageCloseDuringTheBackPressEndsTheTapSoTheVaultStillWorks) {
    Run("subLobby SUBMENU_OPENED WEBVIEW_OPENED tap WEBVIEW_CLOSED press");
    EXPECT_FALSE(Nav()->isClicked);
    EXPECT_FALSE(Nav()->isAnimating);
    Run("VAULT_OPEN");
    EXPECT_EQ(Stack(), "logo>home>back");
    Run("VAULT_CLOSE");
    EXPECT_EQ(Stack(), "logo>home");
}

TEST_F(NavButtonTest, ArtWithoutAPressAnimationStillNavigatesAndTakesTheNextTap) {
    auto art = Nav()->buttonAnim->skeletonData;
    // Works on a copy of the clip list, so the original art keeps its press animations.
    std::map<std::string, float> animations = art->animations;
    animations.erase("depress-back");
    animations.erase("depress-home");
    Nav()->buttonAnim->skeletonData = SkeletonData::Create("nav_button_without_press", animations);
    // Rebuilds the figure from the new data; the same call follows each swap of art in these
    // tests.
    Nav()->buttonAnim->Initialize(true);
    // With no press clip there is no end to wait for, so the pop has to happen within the tap. No
    // frames are run before the checks, which proves it.
    Run("subLobby SUBMENU_OPENED WEBVIEW_OPENED tap");
    EXPECT_EQ(Stack(), "logo>home") << "the tap's state went at once";
    EXPECT_FALSE(Nav()->isAnimating);
    EXPECT_FALSE(Nav()->isClicked);
    Run("tap");
    EXPECT_EQ(Stack(), "logo");
    EXPECT_EQ(posted, (std::vector<std::string>{"NAVIGATION_BACK", "NAVIGATION_HOME"}));
}

// Events reach the button from other code's posts, so missing art must not throw back into whoever
// posted. The stack still has to be kept: VIP_CLOSE over the main row brings it back to the logo.
TEST_F(NavButtonTest, ArtWithoutAnyAnimationNeverFailsAPoster) {
    Nav()->buttonAnim->skeletonData = nullptr;
    Nav()->buttonAnim->Initialize(true);
    EXPECT_NO_THROW(Run("SUBMENU_OPENED WEBVIEW_OPENED BACK_BUTTON_LOCKED BACK_BUTTON_UNLOCKED VIP_OPEN VIP_CLOSE"));
    EXPECT_EQ(Stack(), "logo");
}

// A null viewport is treated as a visible main row: the vault pushes Home where a sub-lobby would
// get Back, and its close resets the stack to the logo.
TEST_F(NavButtonTest, WithoutAMainRowTheVaultCountsAsOverTheMainRow) {
    Nav()->viewport = nullptr;
    Run("VAULT_OPEN");
    EXPECT_EQ(Stack(), "logo>home");
    Run("SUBMENU_OPENED VAULT_CLOSE");
    EXPECT_EQ(Stack(), "logo");
}

// The frame completes the destruction; after it, events posted under the button's keys must find
// no listener that still points at it.
TEST_F(NavButtonTest, ADestroyedButtonHearsNothing) {
    Nav()->Object().Destroy();
    Frames(1);
    EXPECT_NO_THROW(Run("SUBMENU_OPENED WEBVIEW_OPENED WEBVIEW_CLOSED RESET_NAV_HOME_BUTTON_STACK"));
}

} // namespace
