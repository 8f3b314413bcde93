// The balance helper's reason table and the displayed balance with its hidden bank, count-up,
// blocks and the force-reload block, on the manual clock. Balance messages are decoded from the
// socket push's JSON by the socket's own decoder.
#include <gtest/gtest.h>

#include <limits>

#include "AppFixture.h"
#include "ProfileEvents.h"
#include "app/AccountBalanceHelper.h"
#include "app/BalanceManager.h"
#include "audio/AudioManager.h"
#include "events/app/BalanceUpdatedEvent.h"
#include "events/app/PopKnownValueHiddenDisplayBank.h"
#include "events/app/PushKnownValueHiddenDisplayBank.h"
#include "events/app/ToggleBalanceBlock.h"
#include "server/socket/SocketPayload.h"

namespace AppTests {
namespace {

using Morrowgate::KestroCasino::AccountBalanceHelper;
using Morrowgate::KestroCasino::AudioId;
using Morrowgate::KestroCasino::AudioManager;
using Morrowgate::KestroCasino::BalanceManager;
using Morrowgate::KestroCasino::SocketIoManager;
using Ostrel::Events::EventDispatcher;
using Action = AccountBalanceHelper::BalanceAction;

struct ReasonCase {
    const char* reason;
    Action action;
};

class ReasonTableTest : public ::testing::TestWithParam<ReasonCase> {};

TEST_P(ReasonTableTest, EachReasonHasItsAction) {
    EXPECT_EQ(AccountBalanceHelper::ActionFor(GetParam().reason), GetParam().action);
}

// Reasons match exactly. A different case or a trailing space, as in "Purchase" and "purchase ",
// falls through to the plain Update, and so does an empty reason.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReasonTableTest,
    ::testing::Values(ReasonCase{"levelupbonus", Action::BankCredit}, ReasonCase{"daily_spin_amount", Action::BankCredit},
                      ReasonCase{"videoreward", Action::BankCredit}, ReasonCase{"purchase", Action::BankCredit},
                      ReasonCase{"campaign", Action::BankCredit}, ReasonCase{"secondary_coin_bonus", Action::BankCredit},
                      ReasonCase{"piggyBankBreak", Action::DelayedForcedUpdate},
                      ReasonCase{"balance_change_bet", Action::ForcedUpdate},
                      ReasonCase{"balance_change_win", Action::Update}, ReasonCase{"Purchase", Action::Update},
                      ReasonCase{"purchase ", Action::Update}, ReasonCase{"piggybankbreak", Action::Update},
                      ReasonCase{"", Action::Update}));

// A test plays the server with Message or Push, which go through the real decoder into the balance
// helper. The helper updates the profile and, depending on the reason, banks the amount or posts a
// display update, which the manager shows at once or counts up. Shown() reads the result and heard
// keeps the events in order; time moves only with Frames.
class BalanceTest : public AppFixture {
protected:
    static constexpr double kDt = 1.0 / 60.0;

    void SetUp() override {
        AppFixture::SetUp();
        MakeApp();
        Frames(1);
        manager = BalanceManager::Instance();
        ASSERT_NE(manager, nullptr);
        // Each test starts from player-1 with 1000 coins shown at level 1. The events of this
        // sign-in are then dropped, so heard holds only what the test itself causes.
        SignInWith("player-1", 1000);
        heard.lines.clear();
    }
    void TearDown() override {
        manager->Object().Destroy();
        AppFixture::TearDown();
    }
    // Replaces the whole profile. A new id makes it a user change, which resets the display and
    // the bank.
    void SignInWith(const std::string& id, int64_t coins, int level = 1) {
        App::UserInfoRecord user;
        user.ID = id;
        user.Coins = coins;
        user.XpLevel = level;
        app->SetUserInfo(user);
    }
    // A "balance" push as the socket hands it over: its payload, decoded as the socket does.
    void Push(const Ostrel::Json::Document& payload) {
        // The decoder reads the socket's argument list, so the payload is wrapped in an array of
        // one.
        auto info = Morrowgate::KestroCasino::SocketPayload::Read<SocketIoManager::BalanceInfo>(
            Ostrel::Json::Document::array({payload}));
        // Returns before the dereference below when the payload could not be decoded.
        ASSERT_TRUE(info) << payload;
        app->accountBalanceHelper()->OnAccountBalanceUpdate(nullptr, *info);
    }
    // A socket balance message: the server's new coin count and what changed it.
    void Message(int64_t coins, int64_t delta, const std::string& reason, int level = 1) {
        // This message includes the level, 1 unless given, so a test about members left out has to
        // call Push instead.
        Push({{"coins", coins}, {"deltas", {{"coins", delta}, {"reason", reason}}}, {"xplevel", level}});
    }
    // The two flags act separately: blocked = false applies a held update now, and stayLocked
    // decides whether later ones wait.
    void Block(bool blocked, bool stayLocked) {
        EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::ToggleBalanceBlock(blocked, "test", stayLocked));
    }
    void Pop(int64_t coins) { EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::PopKnownValueHiddenDisplayBank(coins)); }
    // Rounds to whole frames of kDt: 1.9 seconds is 114 frames and 0.75 seconds is 45.
    void Seconds(double s) { Frames(static_cast<int>(s / kDt + 0.5), kDt); }
    int64_t Shown() const { return manager->DisplayedBalance(); }

    BalanceManager* manager = nullptr;
    ProfileEvents heard;
};

TEST_F(BalanceTest, TheFirstProfileShowsItsCoinsAtOnce) {
    EXPECT_EQ(Shown(), 1000);
    EXPECT_FALSE(manager->IsCountingUp());
}

TEST_F(BalanceTest, ARewardIsBankedAndCountsUpOnlyWhenReleased) {
    Message(1500, 500, "daily_spin_amount");
    Seconds(1);
    EXPECT_EQ(Shown(), 1000);
    // 1500 coins less the 500 in the bank leaves the 1000 still on display.
    EXPECT_EQ(manager->HiddenBalance(), 500);
    EXPECT_EQ(app->UserInfo()->Coins, 1500);
    // Banking posts no display update, so no force-reload block may be taken: nothing would come
    // along to lift it.
    EXPECT_FALSE(heard.Heard("TOGGLE_FORCE_RELOAD_BLOCK true"));
    EXPECT_FALSE(heard.Heard("BALANCE_UPDATED false"));

    heard.lines.clear();
    Pop(500);
    EXPECT_EQ(heard.Count("TRIGGER_COIN_ANIMATION"), 1);
    EXPECT_TRUE(manager->IsCountingUp());
    EXPECT_TRUE(AudioManager::Instance()->isPlaying(AudioId::SFX_COIN_UP_LOOP));
    // These 45 frames land near the middle of the count from 1000 to 1500. The bounds are wide so
    // that they do not fix the exact curve. With the 48 frames below, the count has had 1.55
    // seconds and must be over.
    Seconds(0.75);
    EXPECT_GT(Shown(), 1100);
    EXPECT_LT(Shown(), 1400);
    EXPECT_FALSE(heard.Heard("BALANCE_INCREASE 1500"));
    Seconds(0.8);
    EXPECT_EQ(Shown(), 1500);
    EXPECT_FALSE(manager->IsCountingUp());
    EXPECT_FALSE(AudioManager::Instance()->isPlaying(AudioId::SFX_COIN_UP_LOOP));
    EXPECT_TRUE(AudioManager::Instance()->isPlaying(AudioId::SFX_COIN_UP_END));
    // The block is lifted last, after the increase is posted, so a waiting reload cannot cut in
    // before the final value is announced.
    EXPECT_EQ(heard.lines.back(), "TOGGLE_FORCE_RELOAD_BLOCK false");
    EXPECT_EQ(heard.Count("BALANCE_INCREASE 1500"), 1);
}

TEST_F(BalanceTest, ARiseDuringACountUpEndsTheSameCountUpOnTheNewestTarget) {
    Message(1600, 600, "balance_change_win");
    EXPECT_TRUE(app->IsForceReloadBlocked());
    Seconds(0.5);
    // Kept to show that a new target in mid-count does not throw the display back.
    const int64_t midway = Shown();
    Message(3000, 1400, "balance_change_win");
    EXPECT_GE(Shown(), midway);
    Seconds(1.2);
    EXPECT_EQ(Shown(), 3000);
    // One animation for two wins shows that the second win moved the target of the running count
    // and did not start another.
    EXPECT_EQ(heard.Count("TRIGGER_COIN_ANIMATION"), 1);
    EXPECT_EQ(heard.Count("BALANCE_INCREASE 3000"), 1);
    EXPECT_FALSE(app->IsForceReloadBlocked());
}

TEST_F(BalanceTest, ABetLowersTheDisplayAtOnceEvenWhileBlocked) {
    Block(true, true);
    Message(900, -100, "balance_change_bet");
    EXPECT_EQ(Shown(), 900);
    EXPECT_FALSE(heard.Heard("TRIGGER_COIN_ANIMATION"));
    // A fall is shown without the increase event or the coin animation.
    EXPECT_FALSE(heard.Heard("BALANCE_INCREASE 900"));
    // The update's own block is lifted by the instant update.
    EXPECT_EQ(heard.lines.back(), "TOGGLE_FORCE_RELOAD_BLOCK false");
    EXPECT_FALSE(app->IsForceReloadBlocked());
}

// In each row appliesAtOnce is the opposite of blocked, and heldAfter equals stayLocked. The four
// rows cover every combination of the two flags.
struct BlockCase {
    const char* name;
    bool blocked;
    bool stayLocked;
    bool appliesAtOnce; // the held win shows when the block event arrives
    bool heldAfter;     // a later win waits
};

class BalanceBlockTest : public BalanceTest, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BalanceBlockTest, BlockedAloneHoldsAndStayLockedDecidesWhatFollows) {
    const auto& c = GetParam();
    Block(true, true);
    Message(1200, 200, "balance_change_win");
    Seconds(2);
    EXPECT_EQ(Shown(), 1000);
    // The held win keeps its force-reload block while it waits, so a reload cannot discard it
    // before it is shown.
    EXPECT_TRUE(app->IsForceReloadBlocked());

    Block(c.blocked, c.stayLocked);
    Seconds(2);
    EXPECT_EQ(Shown(), c.appliesAtOnce ? 1200 : 1000);
    EXPECT_EQ(manager->AreUpdatesBlocked(), c.stayLocked);

    Message(1500, 300, "balance_change_win");
    Seconds(2);
    // An update shows the full current balance and not just its own amount. With
    // frees_without_update the display stays at 1000 after the block event, then the next win
    // takes it to 1500, including the 200 that was skipped.
    EXPECT_EQ(Shown(), c.heldAfter ? (c.appliesAtOnce ? 1200 : 1000) : 1500);
}

INSTANTIATE_TEST_SUITE_P(Cases, BalanceBlockTest,
                         ::testing::Values(BlockCase{"holds", true, true, false, true},
                                           BlockCase{"releases", false, false, true, false},
                                           BlockCase{"one_update_and_holds", false, true, true, true},
                                           BlockCase{"frees_without_update", true, false, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(BalanceTest, AReleaseCountsUpEvenWhileUpdatesAreBlocked) {
    Message(1500, 500, "purchase");
    Block(true, true);
    // A release reaches the display directly and does not wait for the balance block.
    Pop(500);
    Seconds(2);
    EXPECT_EQ(Shown(), 1500);
}

TEST_F(BalanceTest, AReleaseLargerThanTheBankEmptiesIt) {
    Message(1040, 40, "videoreward");
    EXPECT_EQ(manager->HiddenBalance(), 40);
    // 100 is asked of a bank of 40. The bank stops at 0; at -60 the display would end at 1100 and
    // not at the player's 1040.
    Pop(100);
    EXPECT_EQ(manager->HiddenBalance(), 0);
    Seconds(2);
    EXPECT_EQ(Shown(), 1040);
}

TEST_F(BalanceTest, AVaultBreakShowsTwoSecondsLaterForced) {
    Block(true, true);
    Message(9000, 8000, "piggyBankBreak");
    // 114 frames stay just short of the two-second delay. The 12 frames after them pass it, and
    // since the update is forced it goes through the block set above.
    Seconds(1.9);
    EXPECT_EQ(Shown(), 1000);
    EXPECT_FALSE(heard.Heard("BALANCE_UPDATED true"));
    Seconds(0.2);
    EXPECT_TRUE(heard.Heard("BALANCE_UPDATED true"));
    Seconds(1.6);
    EXPECT_EQ(Shown(), 9000);
}

TEST_F(BalanceTest, AUserChangeShowsTheNewPlayersCoinsAtOnceWithAnEmptyBank) {
    Message(1300, 300, "purchase");
    heard.lines.clear();
    // The old player's 300 must not stay in the bank, or the new player would see 4700 instead of
    // 5000.
    SignInWith("player-2", 5000);
    EXPECT_EQ(Shown(), 5000);
    EXPECT_EQ(manager->HiddenBalance(), 0);
    // The whole list is compared, so an extra event, such as a coin animation, would fail here as
    // well as a wrong order.
    EXPECT_EQ(heard.lines, (std::vector<std::string>{"USER_CHANGED", "BALANCE_INCREASE 5000",
                                                     "TOGGLE_FORCE_RELOAD_BLOCK false"}));
    // The next rise counts up again.
    Message(5200, 200, "balance_change_win");
    EXPECT_TRUE(manager->IsCountingUp());
}

TEST_F(BalanceTest, WithoutAProfileUpdatesAndMessagesChangeNothing) {
    app->ResetUserInfo();
    EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::BalanceUpdatedEvent(true));
    Pop(10);
    Message(7000, 6000, "balance_change_win");
    Seconds(2);
    // With no profile there is no target, so the last shown value stays and the message does not
    // create a profile.
    EXPECT_EQ(Shown(), 1000);
    EXPECT_FALSE(app->UserInfo());
    EXPECT_FALSE(manager->IsCountingUp());
}

TEST_F(BalanceTest, ALevelRiseInABalanceMessagePostsLevelUp) {
    // The level is compared with the profile's. Going from 1 to 2 posts LEVEL_UP in place of the
    // plain profile event; the same message again is no rise and posts the plain one.
    Message(1000, 0, "balance_change_win", 2);
    EXPECT_TRUE(heard.Heard("LEVEL_UP 2"));
    EXPECT_FALSE(heard.Heard("USER_PROFILE_UPDATED"));
    Message(1000, 0, "balance_change_win", 2);
    EXPECT_TRUE(heard.Heard("USER_PROFILE_UPDATED"));
}

TEST_F(BalanceTest, BalancesBeyondSinglePrecisionCountUpAndEndExactly) {
    // At this size neighbouring single-precision values are 2048 apart, so a rise of 3 would be
    // lost if the count-up went through a float.
    SignInWith("whale", 20'000'000'001);
    EXPECT_EQ(Shown(), 20'000'000'001);
    heard.lines.clear();
    Message(20'000'000'001 + 3, 3, "balance_change_win");
    int64_t last = Shown();
    for (int i = 0; i < 120; ++i) {
        Frames(1, kDt);
        // Checked on each frame: the count may neither step back nor pass its target, even for one
        // frame.
        EXPECT_GE(Shown(), last);
        EXPECT_LE(Shown(), 20'000'000'004);
        last = Shown();
    }
    EXPECT_EQ(Shown(), 20'000'000'004);
    EXPECT_EQ(heard.Count("BALANCE_INCREASE 20000000004"), 1);
}

} // namespace
} // namespace AppTests

namespace AppTests {
namespace {

// Hostile amounts from the socket stay inside 64 bits: the bank saturates instead of wrapping.
TEST_F(BalanceTest, ExtremeAmountsSaturateInsteadOfWrapping) {
    constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
    Message(1000, kMax, "purchase");
    // The bank is already at the maximum, so a plain addition would overflow to a negative amount.
    Message(1000, kMax, "purchase");
    EXPECT_EQ(manager->HiddenBalance(), kMax);
    // Releasing a negative amount must not add to the bank; subtracting the minimum would overflow
    // as well.
    Pop(std::numeric_limits<int64_t>::min());
    EXPECT_EQ(manager->HiddenBalance(), kMax);
    Pop(kMax);
    EXPECT_EQ(manager->HiddenBalance(), 0);
    // A double cannot hold this maximum and rounds it up to 2^63, which no longer fits an int64_t.
    // The count-up therefore has to end on the integer target itself.
    Message(kMax, kMax - 1000, "balance_change_win");
    Seconds(2);
    EXPECT_EQ(Shown(), kMax);
    Message(std::numeric_limits<int64_t>::min(), 0, "balance_change_bet");
    EXPECT_EQ(Shown(), std::numeric_limits<int64_t>::min());
}

} // namespace
} // namespace AppTests

namespace AppTests {
namespace {

using Ostrel::Json::Document;

// A push that leaves members out changes only what it carries: no fall to level 0, and so no
// level rise on the next full push.
TEST_F(BalanceTest, MembersAPushLeavesOutKeepTheProfilesValues) {
    // The level has to be above 1 here, so that a missing member read as a default would show up
    // as a fall.
    App::UserInfoRecord user;
    user.ID = "player-1";
    user.Coins = 1000;
    user.XpLevel = 7;
    user.XpLevelStart = 700;
    user.XpLevelEnd = 800;
    user.Xp = 750;
    user.LoyaltyPoints = 12;
    app->SetUserInfo(user);
    heard.lines.clear();

    Push({{"coins", 1200}, {"deltas", {{"coins", 200}, {"reason", "balance_change_win"}}}});
    const auto& profile = *app->UserInfo();
    EXPECT_EQ(profile.Coins, 1200);
    EXPECT_EQ(profile.XpLevel, 7);
    EXPECT_EQ(profile.XpLevelStart, 700);
    EXPECT_EQ(profile.XpLevelEnd, 800);
    EXPECT_EQ(profile.Xp, 750);
    EXPECT_EQ(profile.LoyaltyPoints, 12);

    // This push has no coins, neither as a total nor as a delta. Had the first push dropped the
    // level to 0, the 7 here would count as a rise and post LEVEL_UP.
    Push({{"xp", 760}, {"xplevel", 7}, {"deltas", {{"reason", "balance_change_win"}}}});
    EXPECT_EQ(app->UserInfo()->Coins, 1200);
    EXPECT_EQ(app->UserInfo()->Xp, 760);
    EXPECT_FALSE(heard.Heard("LEVEL_UP 7"));
    EXPECT_EQ(heard.Count("USER_PROFILE_UPDATED"), 2);
}

TEST_F(BalanceTest, ANegativeBankedAmountNeverShowsMoreChipsThanThePlayerHas) {
    // A bank of -400 would be added back to the display: the next update would show 700 + 400 =
    // 1100 for a player who has 700.
    Push({{"coins", 600}, {"deltas", {{"coins", -400}, {"reason", "purchase"}}}});
    EXPECT_EQ(manager->HiddenBalance(), 0);
    Message(700, 100, "balance_change_win");
    Seconds(2);
    EXPECT_EQ(Shown(), 700);

    // A negative amount lowers a bank only down to empty.
    Message(1000, 300, "campaign");
    // 300 - 500 would leave -200 in the bank, and the 900 coins would then show as 1100.
    Push({{"coins", 900}, {"deltas", {{"coins", -500}, {"reason", "purchase"}}}});
    EXPECT_EQ(manager->HiddenBalance(), 0);
    // A win of 0 changes no coins; it is sent to make the display update.
    Message(900, 0, "balance_change_win");
    Seconds(2);
    EXPECT_EQ(Shown(), 900);
}

TEST_F(BalanceTest, ABetDuringACountUpEndsItAtTheLowerValue) {
    Message(2000, 1000, "balance_change_win");
    Seconds(0.5);
    ASSERT_TRUE(manager->IsCountingUp());
    // The count must already be past 1200, or the bet below would not be a fall on the display.
    ASSERT_GT(Shown(), 1200);
    heard.lines.clear();

    Message(1200, -800, "balance_change_bet");
    EXPECT_EQ(Shown(), 1200);
    EXPECT_FALSE(manager->IsCountingUp());
    EXPECT_FALSE(AudioManager::Instance()->isPlaying(AudioId::SFX_COIN_UP_LOOP));
    // Two seconds of frames, longer than a count-up, would reveal one that was still running
    // towards 2000.
    for (int i = 0; i < 120; ++i) {
        Frames(1, kDt);
        ASSERT_EQ(Shown(), 1200) << "frame " << i;
    }
    EXPECT_FALSE(heard.Heard("BALANCE_INCREASE 1200"));
    EXPECT_FALSE(AudioManager::Instance()->isPlaying(AudioId::SFX_COIN_UP_END));
    EXPECT_FALSE(app->IsForceReloadBlocked());
}

// Every road of a display update lifts the force-reload block it took, so the session-expired
// reload never waits for ever.
TEST_F(BalanceTest, AnUpdateWithoutAProfileTakesNoBlock) {
    app->ResetUserInfo();
    heard.lines.clear();
    EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::BalanceUpdatedEvent(true));
    EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::BalanceUpdatedEvent(false));
    EXPECT_FALSE(app->IsForceReloadBlocked());
    EXPECT_FALSE(heard.Heard("TOGGLE_FORCE_RELOAD_BLOCK true"));
}

TEST_F(BalanceTest, ALevelRiseTakesNoBlockThatNothingWouldLift) {
    // The credit of a level rise is banked for the level-up moment: no display update follows.
    Message(1500, 500, "levelupbonus", 2);
    // The pushed level 2 is above the profile's 1, so this push takes the level-up road as well as
    // the banking one.
    EXPECT_TRUE(heard.Heard("LEVEL_UP 2"));
    Seconds(2);
    EXPECT_FALSE(app->IsForceReloadBlocked());
}

TEST_F(BalanceTest, AHeldUpdateLiftsItsBlockWhenNoUpdateCanFollow) {
    struct Case {
        const char* name;
        bool profileGone; // else: updates freed without an update
    };
    // Both cases hold a win first, then end the hold in a way that shows nothing: one frees
    // updates without applying any, the other has no profile left to show.
    for (const Case& c : {Case{"updates freed without an update", false}, Case{"profile gone before the release", true}}) {
        SCOPED_TRACE(c.name);
        SignInWith("player-1", 1000);
        Block(true, true);
        Message(1200, 200, "balance_change_win");
        ASSERT_TRUE(app->IsForceReloadBlocked());
        if (c.profileGone) {
            app->ResetUserInfo();
            Block(false, false);
        } else {
            Block(true, false);
        }
        Seconds(2);
        EXPECT_FALSE(app->IsForceReloadBlocked());
        // Clears the balance block, so the next round starts with updates free.
        Block(false, false);
    }
}

TEST_F(BalanceTest, ACountUpStoppedWithItsObjectLiftsItsBlock) {
    Message(3000, 2000, "balance_change_win");
    Seconds(0.5);
    ASSERT_TRUE(manager->IsCountingUp());
    ASSERT_TRUE(app->IsForceReloadBlocked());
    // An inactive object stops counting and will never reach the end where the block is normally
    // lifted, so stopping has to lift it.
    manager->Object().SetActive(false);
    Frames(2);
    EXPECT_FALSE(app->IsForceReloadBlocked());
    manager->Object().SetActive(true);
}

} // namespace
} // namespace AppTests
