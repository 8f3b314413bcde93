/*
 * Drives the lobby's buy button, the top and bottom bars and the hostess figure on a manual clock,
 * checking which animation plays after each step. The button tests run on the scene built by
 * ChromeFixture: a tap or sale event goes in, and the results are read from the button's skeleton
 * track, a recording store and the captured analytics lines. The hostess tests need no chrome, so
 * they build a lone figure with clips of known length and log what its track starts. Since time
 * moves just through Frames, an animation ends only when a test steps far enough.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ChromeFixture.h"
#include "events/store/ToggleSaleEvent.h"
#include "lobby/chrome/BottomBarButtonController.h"
#include "lobby/chrome/BottomBarManager.h"
#include "lobby/chrome/NavButtonWidget.h"
#include "lobby/chrome/PersistentHostessAnimations.h"
#include "lobby/chrome/PurchaseManagerLink.h"
#include "ui/dialogs/StoreDialogData.h"
#include "ui/profile/ProfileLinks.h"
#include "lobby/chrome/TopBarManager.h"
#include "platform/ui/Button.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/SkeletonAnimation.h"
#include "support/AnalyticsTap.h"

using namespace ChromeTests;
using Morrowgate::KestroCasino::PurchaseManagerLink;
using Morrowgate::KestroCasino::StoreManagerLink;
using Morrowgate::KestroCasino::ToggleSaleEvent;
using Platform::UI::SkeletonAnimation;
using Platform::UI::SkeletonData;

namespace {

// Plays both roles the buy button depends on: the readiness check and the store that opens. Tests
// declare one as a local and hand it to nobody; leaving it out is how a test gets a lobby without
// a store.
class RecordingStore : public StoreManagerLink, public PurchaseManagerLink {
public:
    bool purchaseManagerInitialized() const override { return initialized; }
    void OpenStore(std::shared_ptr<StoreDialogData> data) override {
        // Flattens the request to one string so a test can compare it whole: source, se3 and tab,
        // as in "bottom_buy_button|store|0".
        opened.push_back(data->BiSource + "|" + data->se3 + "|" + std::to_string(data->openTab));
    }
    bool initialized = true;
    std::vector<std::string> opened;
};

// Reads track 0 as "<name> loop" or "<name> once", so one comparison checks both the clip and its
// looping. A missing figure or an empty track gives "none" instead of a crash.
std::string Anim(SkeletonAnimation* figure) {
    auto current = figure ? figure->State().GetCurrent(0) : nullptr;
    return current ? current->AnimationName() + (current->loop ? " loop" : " once") : "none";
}

class BottomBarTest : public ChromeFixture {
protected:
    BottomBarManager* Bar() const { return parts.bottomBar; }
    // Looks the component up on each call and keeps no pointer, so it must not be used once the
    // button object is gone.
    BottomBarButtonController* Buy() const {
        return Bar()->buyButtonObject->GetComponent<BottomBarButtonController>();
    }
    SkeletonAnimation* Graphic() const { return Buy()->buttonGraphic; }
    // Both words must stand on the same published line; a click on something else plus another
    // mention of the button does not count.
    bool ReportedBuyTap() const {
        auto lines = analytics.Publisher();
        return std::any_of(lines.begin(), lines.end(), [](const std::string& line) {
            return line.find("bottom_buy_button") != std::string::npos && line.find("click") != std::string::npos;
        });
    }

    TestSupport::AnalyticsTap analytics;
};

// The sale event has to swap three things together: the flag, the skeleton data and the material.
// The tap then plays the depress once, and the idle comes back by itself when that clip has run
// out.
TEST_F(BottomBarTest, ASaleTapPlaysTheSaleDepressThenItsIdleAndOpensTheStore) {
    RecordingStore store;
    EXPECT_EQ(Anim(Graphic()), "Buy-Idle loop");
    Ostrel::Events::EventDispatcher::TriggerEvent(ToggleSaleEvent(true));
    EXPECT_TRUE(Buy()->isSale);
    EXPECT_EQ(Graphic()->skeletonData, Buy()->saleBuyButton);
    EXPECT_EQ(Graphic()->material, Buy()->saleButtonMaterial);
    EXPECT_EQ(Anim(Graphic()), "Sale-Idle loop");

    ASSERT_TRUE(Platform::UI::Input::Tap(*Bar()->buyButtonObject));
    EXPECT_EQ(Anim(Graphic()), "Sale-Depress once");
    EXPECT_EQ(store.opened, (std::vector<std::string>{"bottom_buy_button|store|0"}));
    EXPECT_TRUE(ReportedBuyTap());
    Frames(30);
    EXPECT_EQ(Anim(Graphic()), "Sale-Idle loop");
}

// The flag is set directly, without the event, so the art stays the normal one. The idle that
// follows was settled at the tap; choosing it when the depress ends would look for Sale-Idle here.
TEST_F(BottomBarTest, TheIdleAfterATapIsTheLookOfTheTapsMoment) {
    RecordingStore store;
    Buy()->OnStoreButtonClicked();
    EXPECT_EQ(Anim(Graphic()), "Buy-Depress once");
    Buy()->isSale = true;
    Frames(30);
    EXPECT_EQ(Anim(Graphic()), "Buy-Idle loop");
}

// A pointer down with no release is enough to start the depress, so the animation does not wait
// for the click.
TEST_F(BottomBarTest, APressAloneOnlyPlaysTheDepress) {
    ASSERT_TRUE(Platform::UI::Input::PointerDown(*Bar()->buyButtonObject));
    EXPECT_EQ(Anim(Graphic()), "Buy-Depress once");
}

TEST_F(BottomBarTest, BeforeThePurchaseFlowIsReadyATapOnlyAnimates) {
    RecordingStore store;
    // The store exists but reports that it is not ready. The press still animates, while both the
    // opening and the analytics line are held back.
    store.initialized = false;
    ASSERT_TRUE(Platform::UI::Input::Tap(*Bar()->buyButtonObject));
    EXPECT_EQ(Anim(Graphic()), "Buy-Depress once");
    EXPECT_TRUE(store.opened.empty());
    EXPECT_FALSE(ReportedBuyTap());
}

TEST_F(BottomBarTest, WithoutAStoreATapOnlyAnimates) {
    ASSERT_TRUE(Platform::UI::Input::Tap(*Bar()->buyButtonObject));
    EXPECT_EQ(Anim(Graphic()), "Buy-Depress once");
    EXPECT_FALSE(ReportedBuyTap());
}

TEST_F(BottomBarTest, ArtWithoutTheDepressStillReturnsToItsIdle) {
    // This art has the idle clip alone. The event with false makes the controller put the replaced
    // normal art on the figure, so the tap meets a skeleton with no depress and must land on the
    // looping idle.
    Buy()->normalBuyButton = SkeletonData::Create("buy_without_press", {{BottomBarButtonController::BUY_IDLE, 2.0f}});
    Ostrel::Events::EventDispatcher::TriggerEvent(ToggleSaleEvent(false));
    EXPECT_NO_THROW(Platform::UI::Input::Tap(*Bar()->buyButtonObject));
    EXPECT_EQ(Anim(Graphic()), "Buy-Idle loop");
}

// Each switch is thrown both ways, because the bars have to restore what they hid as well as hide
// it.
TEST_F(BottomBarTest, TheBarsHideScrimAndSwapTheirButtons) {
    Bar()->HideBottomBar();
    EXPECT_FALSE(Bar()->Object().ActiveSelf());
    Bar()->UnhideBottomBar();
    EXPECT_TRUE(Bar()->Object().ActiveSelf());

    Bar()->ScrimBottomBar(true);
    EXPECT_TRUE(Bar()->scrim->ActiveSelf());
    // The scrim switches these four objects off, whereas the sale button is only checked for being
    // out of reach of input.
    for (auto* object : {Bar()->buyButtonObject, Bar()->secondaryBonusObject, Bar()->vipButtonObject,
                         Bar()->vaultButtonObject})
        EXPECT_FALSE(object->ActiveSelf()) << object->Name();
    EXPECT_FALSE(Platform::UI::Input::CanReach(Bar()->saleButton->Object()));
    Bar()->ScrimBottomBar(false);
    EXPECT_FALSE(Bar()->scrim->ActiveSelf());
    EXPECT_TRUE(Bar()->buyButtonObject->ActiveSelf());

    // The sale and buy buttons take turns: showing one hides the other.
    Bar()->SetBottomSaleButton(true);
    EXPECT_TRUE(Bar()->saleButtonObject->ActiveSelf());
    EXPECT_FALSE(Bar()->buyButtonObject->ActiveSelf());
    Bar()->SetBottomSaleButton(false);
    EXPECT_FALSE(Bar()->saleButtonObject->ActiveSelf());
    EXPECT_TRUE(Bar()->buyButtonObject->ActiveSelf());

    parts.topBar->ScrimTopBar(true);
    EXPECT_TRUE(parts.topBar->scrim->ActiveSelf());
    EXPECT_FALSE(Platform::UI::Input::CanReach(parts.navButton->Object())) << "the scrim lies over the corner button";
    parts.topBar->ScrimTopBar(false);
    EXPECT_FALSE(parts.topBar->scrim->ActiveSelf());
}

TEST_F(BottomBarTest, ADestroyedButtonNoLongerFollowsTheSale) {
    auto* graphic = Graphic();
    Buy()->Object().Destroy();
    // One frame lets the destruction finish before the sale event is sent; a listener left behind
    // would then be called on a dead component.
    Frames(1);
    EXPECT_NO_THROW(Ostrel::Events::EventDispatcher::TriggerEvent(ToggleSaleEvent(true)));
    (void)graphic;
}

class HostessTest : public TestSupport::EngineFixture {
protected:
    void SetUp() override {
        auto* object = Platform::GameObject::Create("Hostess");
        hostess = object->AddComponent<PersistentHostessAnimations>();
        hostess->hostess = object->AddComponent<SkeletonAnimation>();
        // The timing tests rest on these lengths in seconds. Changing one shifts every expected
        // list, for example a CoinFlipping, Idle2, Idle2 round lasts 0.5 + 2 + 2 = 4.5 s.
        const std::map<std::string, float> art{{"Idle1", 1.0f}, {"Idle2", 2.0f}, {"CoinFlipping", 0.5f}};
        hostess->defaultPose = SkeletonData::Create("hostess_default", art);
        hostess->powerPose = SkeletonData::Create("hostess_power", art);
    }
    // The animations track 0 starts over the next seconds, in order.
    std::vector<std::string> Played(double seconds) {
        std::vector<std::string> seen;
        // Hears starts from now on, so the clip already playing is not in the result. The listener
        // holds a reference to the local list and must be removed before returning.
        auto id = hostess->hostess->State().Start.Add([&](Platform::UI::TrackEntry& e) { seen.push_back(e.AnimationName()); });
        // Steps of 0.05 s, 20 to the second: 5.5 s becomes 110 frames.
        Frames(static_cast<int>(seconds * 20), 0.05);
        hostess->hostess->State().Start.Remove(id);
        return seen;
    }
    PersistentHostessAnimations* hostess = nullptr;
};

TEST_F(HostessTest, ASpecialDealCyclesCoinFlipAndTwoIdlesEndlessly) {
    hostess->StartAnimations(2);
    EXPECT_EQ(hostess->hostess->skeletonData, hostess->defaultPose);
    EXPECT_EQ(hostess->hostess->State().GetCurrent(0)->AnimationName(), "CoinFlipping");
    // Three rounds last 13.5 s, and stopping 0.1 s short keeps the fourth coin flip out. The
    // starts fall at 0.5, 2.5, 4.5, 5, 7, 9, 9.5 and 11.5 s, which makes the eight names below.
    auto seen = Played(4.5 * 3 - 0.1);
    EXPECT_EQ(seen, (std::vector<std::string>{"Idle2", "Idle2", "CoinFlipping", "Idle2", "Idle2", "CoinFlipping", "Idle2",
                                              "Idle2"}));
}

// One sale type with the figure and animation it should give. When loops is true a single clip
// repeats, so there is no cycle to follow.
struct SaleCase {
    int saleType;
    bool power;
    std::vector<std::string> firstRound;
    bool loops;
};

class HostessSaleTest : public HostessTest, public ::testing::WithParamInterface<SaleCase> {};

TEST_P(HostessSaleTest, PicksTheFigureAndTheCycle) {
    const auto& c = GetParam();
    hostess->StartAnimations(c.saleType);
    EXPECT_EQ(hostess->hostess->skeletonData, c.power ? hostess->powerPose : hostess->defaultPose);
    auto current = hostess->hostess->State().GetCurrent(0);
    ASSERT_TRUE(current);
    EXPECT_EQ(current->AnimationName(), c.firstRound.front());
    EXPECT_EQ(current->loop, c.loops);
    if (!c.loops) {
        // Idle1 (1 s) then Idle2 (2 s), round after round.
        auto seen = Played(5.5);
        // Idle1 is already playing, so the log begins with Idle2 at 1 s, then Idle1 at 3 s and
        // Idle2 at 4 s. The next Idle1 would start at 6 s, beyond the 5.5 s watched.
        EXPECT_EQ(seen, (std::vector<std::string>{"Idle2", "Idle1", "Idle2"}));
    }
}

// Types 4 and 5 take the power pose and the two-clip cycle; 0, 1, 3 and 7 share the default pose
// with a looping Idle2. Type 2 has its own test above because its round differs.
INSTANTIATE_TEST_SUITE_P(Sales, HostessSaleTest,
                         ::testing::Values(SaleCase{1, false, {"Idle2"}, true}, SaleCase{3, false, {"Idle2"}, true},
                                           SaleCase{4, true, {"Idle1", "Idle2"}, false},
                                           SaleCase{5, true, {"Idle1", "Idle2"}, false},
                                           SaleCase{7, false, {"Idle2"}, true}, SaleCase{0, false, {"Idle2"}, true}));

} // namespace
