// The hand-off from a level rise to the level-up moment against the simulator: the level's
// chips from the answer, a second rise while a moment waits, and every road that must release
// the force-reload block.
#include <gtest/gtest.h>

#include "LobbyFixture.h"
#include "events/app/ToggleForceReloadDialogBlock.h"
#include "events/rewards/LevelUpEvent.h"
#include "events/ui/PlayQueuedPopups.h"
#include "rewards/xp/LevelUpMomentDialog.h"
#include "support/SimulatorAdmin.h"

using namespace LobbyTests;
using Morrowgate::KestroCasino::LevelUpEvent;
using Morrowgate::KestroCasino::ToggleForceReloadDialogBlock;

namespace {

class LobbyLevelUpTest : public LobbyFixture {
protected:
    LobbyLevelUpTest() {
        for (auto& entry : LevelUpMomentDialog::Entries()) extraPopupEntries.push_back(entry);
    }
    void SetUp() override {
        LevelUpMomentDialog::Register(engine);
        LobbyFixture::SetUp();
        if (HasFatalFailure()) return;
        Ostrel::Events::EventDispatcher::AddListener("TOGGLE_FORCE_RELOAD_BLOCK", block_);
        StartLobby();
        AcceptTerms();
        ASSERT_TRUE(RunUntil([&] { return Posted("AUTHENTICATE_COMPLETE") > 0; }));
        ASSERT_TRUE(app->UserInfo().has_value());
        // The queue plays once no dialog is open; the lobby load that closes the title comes later.
        popups->CloseActiveDialogsByName(DialogName::TITLE, true);
        Frames(5);
        releases = 0;
    }
    void TearDown() override {
        Ostrel::Events::EventDispatcher::RemoveListener("TOGGLE_FORCE_RELOAD_BLOCK", block_);
        LobbyFixture::TearDown();
    }

    void LevelAnswer(int rank, nlohmann::json body, int status = 200) {
        (void)rank;
        admin->Route("GET", "/getLevelInfo", TestSupport::SimulatorAnswer::Json(std::move(body), status));
    }
    // Posts the rise and waits for its answer to be handled: a moment made, waiting or refused.
    void RiseTo(int rank) {
        const auto made = Made();
        const auto pending = lobby->PendingLevelUpMoments();
        const int released = releases;
        Ostrel::Events::EventDispatcher::TriggerEvent(LevelUpEvent(rank));
        ASSERT_TRUE(RunUntil([&] {
            return Made() > made || lobby->PendingLevelUpMoments() > pending || releases > released;
        }));
    }
    // Moments made so far, open or waiting in the queue.
    std::size_t Made() const {
        return lobby->PendingLevelUpMoments() + (lobby->IsLevelUpMomentHeld() ? 1 : 0);
    }
    LevelUpMomentDialog* Moment() const {
        auto* dialog = dynamic_cast<LevelUpMomentDialog*>(Dialog(DialogName::LEVEL_UP_MOMENT));
        return dialog && dialog->Object().ActiveInHierarchy() ? dialog : nullptr;
    }
    const LevelUpMomentData* MomentData() const {
        auto* moment = Moment();
        return moment ? dynamic_cast<const LevelUpMomentData*>(moment->dialogData.get()) : nullptr;
    }
    void PlayQueue() {
        Ostrel::Events::EventDispatcher::TriggerEvent(Morrowgate::KestroCasino::PlayQueuedPopups(0));
        RunUntil([&] { return Moment() && Moment()->IsOpenComplete(); });
    }
    void CloseMoment() {
        Moment()->OnCloseButtonClicked();
        Frames(30);
    }

    int releases = 0;

private:
    void OnBlock(const Ostrel::Events::IEvent& event) {
        if (auto* toggle = dynamic_cast<const ToggleForceReloadDialogBlock*>(&event); toggle && !toggle->isForceReloadBlocked)
            ++releases;
    }
    Ostrel::Events::Callback block_{this, &LobbyLevelUpTest::OnBlock};
};

} // namespace

TEST_F(LobbyLevelUpTest, TheMomentWaitsForTheQueueWithTheLevelsChipsAndItsClosingReleasesTheBlock) {
    LevelAnswer(7, {{"Rank", "7"}, {"LevelUpCoins", "2500"}});
    RiseTo(7);
    EXPECT_EQ(Requests("/getLevelInfo").back().query.value_or(""), "rank=7");
    EXPECT_EQ(Moment(), nullptr) << "queued, not shown before the queue plays";
    PlayQueue();
    ASSERT_NE(MomentData(), nullptr);
    EXPECT_EQ(MomentData()->CoinReward, 2500);
    EXPECT_TRUE(MomentData()->Games.empty()) << "no unlocked game has its icons in";
    EXPECT_EQ(releases, 0);
    CloseMoment();
    EXPECT_EQ(releases, 1);
}

// A second rise while the first moment waits is shown after it, with its own chips.
TEST_F(LobbyLevelUpTest, ASecondRiseIsQueuedBehindTheFirstAndTheBlockGoesAfterTheLast) {
    // The simulator gives its answers for one path in order.
    LevelAnswer(7, {{"Rank", "7"}, {"LevelUpCoins", "2500"}});
    LevelAnswer(8, {{"Rank", "8"}, {"LevelUpCoins", "4000"}});
    RiseTo(7);
    RiseTo(8);
    EXPECT_EQ(lobby->PendingLevelUpMoments(), 1u);
    PlayQueue();
    ASSERT_NE(MomentData(), nullptr);
    EXPECT_EQ(MomentData()->CoinReward, 2500);
    CloseMoment();
    EXPECT_EQ(releases, 0) << "the second moment still holds the block";
    ASSERT_TRUE(RunUntil([&] { return Moment() && Moment()->IsOpenComplete(); }));
    EXPECT_EQ(MomentData()->CoinReward, 4000);
    CloseMoment();
    EXPECT_EQ(releases, 1);
    EXPECT_EQ(lobby->PendingLevelUpMoments(), 0u);
}

struct FailureCase {
    const char* name;
    int status;
    const char* coins;
    bool dropProfile;
};

class LobbyLevelUpFailures : public LobbyLevelUpTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(LobbyLevelUpFailures, NoMomentAndTheBlockIsReleasedOnce) {
    const auto& c = GetParam();
    LevelAnswer(9, {{"Rank", "9"}, {"LevelUpCoins", c.coins}}, c.status);
    if (c.dropProfile) app->ResetUserInfo();
    RiseTo(9);
    PlayQueue();
    EXPECT_EQ(Moment(), nullptr);
    EXPECT_EQ(releases, 1);
}

INSTANTIATE_TEST_SUITE_P(Roads, LobbyLevelUpFailures,
                         ::testing::Values(FailureCase{"NotFound", 404, "100", false},
                                           FailureCase{"ChipsNotAWholeNumber", 200, "12abc", false},
                                           FailureCase{"NoProfile", 200, "100", true}),
                         [](const auto& info) { return std::string(info.param.name); });
