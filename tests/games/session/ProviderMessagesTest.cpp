// The provider dialects, each against recorded page batches.
#include "MachineFixture.h"

namespace {

// Each test launches a machine under one provider name, hands a recorded JSON batch to Batch and
// then reads what the session did. Blocks, unblocks, popups and page actions are looked up in log,
// and the outgoing machine events through Reported. Both records pile up during a test, so log is
// cleared wherever a later check would otherwise be met by an earlier entry. Delayed work is
// driven by hand through session->Tick.
TEST_F(MachineFixture, SpinRoundReportsWinThenAppliesOneUpdate) {
    Launch("s", "spin");
    // The last entry spells its key "event" where the others use "Event", and it must still end
    // the round. Wager is a number and Win is text, yet both are reported as text: "25" and
    // "12.5".
    Batch(R"([{"Event":"loaded"},{"Event":"round_start"},{"Event":"round_wager","Wager":25},
              {"Event":"round_result","Win":"12.5"},{"event":"round_complete"}])", "EventJson");
    EXPECT_TRUE(Logged("GAME_LOADED"));
    EXPECT_TRUE(Reported({"DispatchMachinePlayEvent", "s", "-", "25", "-"}));
    EXPECT_TRUE(Reported({"DispatchMachineResultsEvent", "s", "-", "12.5", "-"}));
    // Only the last two entries are compared, so the order counts: popups come first, and the
    // unblock is the last thing the round does.
    const std::vector<std::string> tail(log.end() - 2, log.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"popups 0.00", "unblock spin_loaded"}));
    Batch(R"([{"Event":"out_of_credits"}])");
    EXPECT_TRUE(Reported({"DispatchOutOfCoinsEvent", "s"}));
    ExpectReleased();
}

TEST_F(MachineFixture, EveriMessages) {
    Launch("e", "Everi");
    // The bet comes as text and the win as a number, and both are reported as text. The batch ends
    // with a request that has no data and an entry without an id, which must not disturb the round
    // before them.
    Batch(R"([{"id":"GAME_LOADED"},{"id":"WAGER","data":{"bet":"100"}},{"id":"BONUS_SPIN"},
              {"id":"BONUS_END"},{"id":"RESULT","data":{"win":40}},{"id":"WAGER_REQUESTED"},{"data":{}}])");
    EXPECT_TRUE(Logged("block spin_loaded"));
    EXPECT_TRUE(Logged("block everi bonus starting"));
    EXPECT_TRUE(Logged("unblock Everi event: BONUS_END"));
    EXPECT_TRUE(Reported({"DispatchMachinePlayEvent", "e", "-", "100", "-"}));
    EXPECT_TRUE(Reported({"DispatchMachineResultsEvent", "e", "-", "40", "-"}));
    // The position of the unblock is kept to check its neighbour: here popups follow the unblock,
    // the reverse of the spin round's order.
    auto result = std::find(log.begin(), log.end(), "unblock Everi event: RESULT");
    ASSERT_NE(result, log.end());
    EXPECT_EQ(*(result + 1), "popups 0.00") << "popups replayed at once after the update";
    ClosePage();
    ExpectReleased();
}

TEST_F(MachineFixture, LeapSettlementWaitsItsDelayAndDiesWithItsPage) {
    Launch("l", "Leap");
    Batch(R"([{"Name":"gameReady"},{"Name":"placeBet","Data":{"Amount":50}},{"Name":"settleBet","Data":{"Amount":0}},
              {"Data":{}},{"Name":"volume"}])");
    EXPECT_TRUE(Logged("block leap_placebet"));
    EXPECT_FALSE(Logged("unblock leap_settlebet")) << "a zero delay still waits a frame";
    // The zero settlement is queued and not run inside Batch, so the first tick, however short,
    // releases it.
    session->Tick(0.016f);
    EXPECT_TRUE(Logged("unblock leap_settlebet"));
    EXPECT_TRUE(Reported({"DispatchMachineResultsEvent", "l", "-", "0", "-"}));
    log.clear();
    Batch(R"([{"Name":"settleBet","Data":{"Amount":250}}])");
    // A win of 250 waits longer than the zero one: it is still held at 1.9 s and released by 1.9 +
    // 0.2 = 2.1 s.
    session->Tick(1.9f);
    EXPECT_FALSE(Logged("unblock leap_settlebet"));
    session->Tick(0.2f);
    EXPECT_TRUE(Logged("unblock leap_settlebet"));
    // A settlement that outlives its page does nothing to the lobby.
    log.clear();
    Batch(R"([{"Name":"settleBet","Data":{"Amount":250}}])");
    ClosePage();
    // Five seconds is well past the 2.1 s that released the same win above, so silence here means
    // that closing the page dropped the settlement.
    session->Tick(5.0f);
    EXPECT_FALSE(Logged("unblock leap_settlebet"));
    ExpectReleased();
}

TEST_F(MachineFixture, PlayNGoRoundAndLogoutStopsTheBatch) {
    Launch("p", "PlayNGo");
    // roundStarted carries no amount, so the play event reports a wager of "0". The logout sits
    // before roundEnded to show that the rest of a batch is dropped once the page is gone.
    Batch(R"([{"type":"gameReady"},{"type":"soundOff","sentToPlayNGo":true},{"type":"roundStarted"},
              {"type":"logout"},{"type":"roundEnded"}])");
    EXPECT_TRUE(Reported({"DispatchMachinePlayEvent", "p", "-", "0", "-"}));
    EXPECT_TRUE(Logged("block PlayNGO event: roundStarted"));
    EXPECT_TRUE(Logged("lobby"));
    EXPECT_TRUE(Logged("WEBVIEW_CLOSED"));
    EXPECT_FALSE(Logged("unblock PlayNGO event: roundEnded"));
    // No round end was handled, so the block taken by roundStarted has to be released by the
    // logout's closing of the page.
    ExpectReleased();
}

TEST_F(MachineFixture, PlayNGoBalanceUpdateOutOfCoinsOnlyBelowZero) {
    struct Case {
        const char* entry;
        bool outOfCoins;
    };
    // A zero, missing or unreadable balance counts as no news. A negative one counts as a number,
    // as text or nested under data.
    const Case cases[] = {
        {R"({"type":"balanceUpdate","rawBalance":0})", false},
        {R"({"type":"balanceUpdate"})", false},
        {R"({"type":"balanceUpdate","rawBalance":"abc"})", false},
        {R"({"type":"balanceUpdate","rawBalance":-1})", true},
        {R"({"type":"balanceUpdate","rawBalance":"-1"})", true},
        {R"({"type":"balanceUpdate","data":{"rawBalance":-3}})", true},
    };
    for (const auto& c : cases) {
        log.clear();
        Launch("p", "PlayNGo");
        Batch(std::string("[") + c.entry + "]");
        EXPECT_EQ(Logged("destroy"), c.outOfCoins) << c.entry;
        EXPECT_EQ(Logged("TRIGGER_OPEN_STORE"), c.outOfCoins) << c.entry;
    }
}

TEST_F(MachineFixture, PlayNGoErrorShowsACleanTitleAndReloadsOnClose) {
    Launch("p", "PlayNGo");
    const std::string longTitle(200, 'T');
    // The title is "Oops", two escaped control characters and 200 letters, so one message tests
    // both the cleaning and the length limit.
    Batch(R"([{"type":"gameError","data":{"title":"Oops\u0007\n)" + longTitle + R"(","message":"m1"}}])");
    EXPECT_TRUE(Logged("error dialog"));
    EXPECT_EQ(errorTitle.substr(0, 4), "Oops");
    EXPECT_LE(errorTitle.size(), MachineManager::TITLE_LIMIT);
    EXPECT_EQ(errorTitle.find('\n'), std::string::npos);
    EXPECT_TRUE(Reported({"DispatchSWWErrorEvent", "p", "m1"}));
    ASSERT_TRUE(errorClose);
    errorClose();
    // The whole list is compared, so closing the dialog launches the same machine exactly once.
    EXPECT_EQ(launched, std::vector<std::string>{"p"});
}

} // namespace
