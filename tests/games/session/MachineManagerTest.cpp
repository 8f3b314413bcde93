// The machine session: the record of a launch, the generic page messages, the balance blocks
// around rounds, out of coins, reloads and relaunches.
#include "MachineFixture.h"

namespace {

using MT = MachineManager::MachineType;

// Checks how provider and game data become a provider name and a machine type. A gameType of
// "other" or null still gives KESTRO, while the rows without a gameType give UNKNOWN, and the last
// two providers are recorded as "NONE".
TEST_F(MachineFixture, LaunchRecordsProviderAndMachineType) {
    struct Case {
        const char* provider;
        const char* data;
        const char* providerName;
        MT type;
    };
    const Case cases[] = {
        {"DWG", R"({"gameType":"slots"})", "DWG", MT::SLOT},
        {"QDV", R"({"gameType":"roulette"})", "QDV", MT::ROULETTE},
        {"AGT", R"({"gameType":"table"})", "AGT", MT::TABLE},
        {"Gromada", R"({"gameType":"kestro"})", "Gromada", MT::KESTRO},
        {"IWG", R"({"gameType":"other"})", "IWG", MT::KESTRO},
        {"IWG", R"({"gameType":null})", "IWG", MT::KESTRO},
        {"spin", "{}", "spin", MT::UNKNOWN},
        {"deeplinks", "not json", "NONE", MT::UNKNOWN},
        {"playngo", "", "NONE", MT::UNKNOWN},
    };
    for (const auto& c : cases) {
        // No page is closed between the rows, so each launch must overwrite the record of the one
        // before. The UNKNOWN rows follow KESTRO ones and would fail if the old type survived.
        Launch("m", c.provider, c.data);
        EXPECT_EQ(session->GetActiveMachineProvider(), c.providerName) << c.provider;
        EXPECT_EQ(session->machineType, c.type) << c.data;
    }
    EXPECT_EQ(session->GetActiveMachineId(), "m-id");
    // Closing empties the record, and the round id reads "-" instead of a number. Both releases
    // are posted even though no page message blocked anything here.
    ClosePage();
    EXPECT_EQ(session->GetActiveMachine(), "");
    EXPECT_EQ(session->GetActiveMachineProvider(), "NONE");
    EXPECT_EQ(session->GetRoundId(), "-");
    EXPECT_TRUE(Logged("unblock OnWebviewClosed final"));
    EXPECT_TRUE(Logged("unlock OnWebviewClosed"));
}

TEST_F(MachineFixture, RoundCounterStartsAtOneAndIsStored) {
    Ev::TriggerEvent(Ostrel::Events::BaseEvent("CONFIG_LOADED"));
    EXPECT_EQ(userData["roundID"], "1");
    // The stored value is the current round, not the next one: 41 is read back as it is, and
    // gameStart first raises it to 42 and stores that.
    userData["roundID"] = "41";
    Ev::TriggerEvent(Ostrel::Events::BaseEvent("CONFIG_LOADED"));
    Launch("slot", "DWG", R"({"gameType":"slots"})");
    EXPECT_EQ(session->GetRoundId(), "41");
    Batch(R"([{"name":"gameStart","data":{"amountBet":50,"playType":"base"}}])");
    EXPECT_EQ(userData["roundID"], "42");
    EXPECT_EQ(session->GetRoundId(), "42");
    // A slot of DWG: a machine play, no spin report and no round start.
    EXPECT_TRUE(Reported({"DispatchMachinePlayEvent", "slot", "base", "50", "-"}));
    EXPECT_TRUE(spinReports.empty());
    for (const auto& r : reports) EXPECT_NE(r[0], "DispatchRoundStartEvent");
    // A stored 0 or garbage starts again at 1, never 0 (the hub refuses round 0).
    for (const char* bad : {"0", "x", "-5"}) {
        // Each bad value is put in the store and read through a fresh CONFIG_LOADED, so a row does
        // not depend on the result of the one before.
        userData["roundID"] = bad;
        Ev::TriggerEvent(Ostrel::Events::BaseEvent("CONFIG_LOADED"));
        EXPECT_EQ(session->roundId, 1) << bad;
    }
}

TEST_F(MachineFixture, ASessionMadeAfterTheConfigurationReadsTheStoredRound) {
    // The old session is dropped first because make_unique builds the new one before the
    // assignment frees the old, which would leave two sessions alive at once.
    session.reset();
    userData["roundID"] = "41";
    // With this hand returning true the constructor reads the counter itself, so 41 is there
    // without a CONFIG_LOADED event.
    hands.configLoaded = [] { return true; };
    session = std::make_unique<MachineManager>(hands);
    EXPECT_EQ(session->roundId, 41);
    session.reset();
    userData.erase("roundID");
    session = std::make_unique<MachineManager>(hands);
    EXPECT_EQ(session->roundId, 1);
    EXPECT_EQ(userData["roundID"], "1") << "a first counter is stored as it is on CONFIG_LOADED";
    // Before the player's values are in, the counter waits for CONFIG_LOADED.
    session.reset();
    userData["roundID"] = "7";
    // The store already holds 7, yet the session stays at its starting 1 until the event arrives.
    hands.configLoaded = [] { return false; };
    session = std::make_unique<MachineManager>(hands);
    EXPECT_EQ(session->roundId, 1);
    Ev::TriggerEvent(Ostrel::Events::BaseEvent("CONFIG_LOADED"));
    EXPECT_EQ(session->roundId, 7);
}

TEST_F(MachineFixture, TheSessionKeepsItsPagesBatchesAndReadiness) {
    Launch("k", "Leap");
    EXPECT_FALSE(session->PageReady());
    // The key is written "Name" here and "name" or "NAME" elsewhere: the session matches the keys
    // of an entry whatever their case.
    Batch(R"([{"Name":"gameReady"}])");
    EXPECT_TRUE(session->PageReady());
    // Together with the gameReady batch this sends four more than the limit, so the oldest must
    // fall out. The log holds the raw text, envelope included, and TakeBatches empties it.
    for (size_t i = 0; i < MachineManager::BATCH_LOG_LIMIT + 3; ++i) Batch(R"([{"Name":"volume"}])");
    auto batches = session->TakeBatches();
    ASSERT_EQ(batches.size(), MachineManager::BATCH_LOG_LIMIT) << "the log keeps only the latest batches";
    EXPECT_EQ(batches.back(), R"({"eventJson":[{"Name":"volume"}]})");
    EXPECT_TRUE(session->TakeBatches().empty());
    ClosePage();
    EXPECT_FALSE(session->PageReady());
    Launch("k", "Leap");
    EXPECT_FALSE(session->PageReady()) << "a new launch waits for its own page";
}

TEST_F(MachineFixture, GameReadySendsLoadAnalyticsOncePerPage) {
    userData["settings.audio"] = "0";
    Launch("slot", "DWG");
    // Two ready messages in one batch separate what happens once per page from what happens per
    // message: the load report is sent once, GAME_LOADED and SOUND_CHANGED twice.
    Batch(R"([{"name":"gameReady"},{"NAME":"gameReady","data":{}}])");
    int loads = 0;
    for (const auto& r : reports) loads += r[0] == "DispatchLoadEndEvent";
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "GAME_LOADED"), 2);
    EXPECT_EQ(std::count(log.begin(), log.end(), "SOUND_CHANGED"), 2);
}

TEST_F(MachineFixture, GameCompleteMarketingTriggers) {
    struct Case {
        const char* win;
        const char* bet;
        const char* trigger;
    };
    // The win must exceed five times the bet: 300 against 50 triggers, while 250 is exactly five
    // times and gives nothing. 40 is below the bet of 50. The last row repeats the second with
    // quoted numbers.
    const Case cases[] = {{"40", "50", "winLessThanBet"}, {"300", "50", "win5xBet"}, {"250", "50", ""}, {"\"300\"", "\"50\"", "win5xBet"}};
    Launch("slot", "DWG", R"({"gameType":"slots"})");
    for (const auto& c : cases) {
        // Cleared so that a trigger reported for an earlier row cannot satisfy this one.
        reports.clear();
        Batch(std::string(R"([{"name":"gameComplete","data":{"totalWinAmount":)") + c.win + R"(,"amountBet":)" + c.bet + "}}]");
        bool lt = Reported({"DispatchMarketingTrigger", "winLessThanBet"});
        bool x5 = Reported({"DispatchMarketingTrigger", "win5xBet"});
        EXPECT_EQ(lt, std::string(c.trigger) == "winLessThanBet") << c.win;
        EXPECT_EQ(x5, std::string(c.trigger) == "win5xBet") << c.win;
    }
}

TEST_F(MachineFixture, BalanceBlocksAroundARound) {
    Launch("slot", "DWG", R"({"gameType":"slots"})");
    // The bet is sent as text and still reaches the spin report as the number 20.
    Batch(R"([{"name":"block_balance_update"},{"name":"spinStart","data":{"amountBet":"20"}}])");
    EXPECT_TRUE(displayBlocked);
    EXPECT_TRUE(inputBlocked);
    EXPECT_TRUE(session->DoesTopBarNeedLocking());
    EXPECT_EQ(spinReports, std::vector<int32_t>{20});
    // The unblock lets a single balance update through: it is posted with stayLocked set, so input
    // is freed while the display flag remains true.
    Batch(R"([{"name":"unblock_balance_update"}])");
    EXPECT_TRUE(Logged("unblock unblock_balance_update"));
    EXPECT_TRUE(displayBlocked) << "one update, the display stays blocked";
    EXPECT_FALSE(inputBlocked);
    EXPECT_FALSE(Logged("popups 0.25")) << "the replay waits its delay";
    // Time adds up over the ticks: 0.1 is too early, and 0.1 + 0.2 = 0.3 is past the delay, so the
    // replay is posted in the second tick.
    session->Tick(0.1f);
    EXPECT_FALSE(Logged("popups 0.25"));
    session->Tick(0.2f);
    EXPECT_TRUE(Logged("popups 0.25"));
    ClosePage();
    ExpectReleased();
}

TEST_F(MachineFixture, BetStopsBlocksOnlyListedMachinesAndLockingProviders) {
    struct Case {
        const char* name;
        const char* provider;
        bool blocks;
    };
    // The fixture lists "bigslot", so the first row also shows that machine names match regardless
    // of case. "other" is not listed, and there the provider decides: AGT blocks, DWG and QDV do
    // not.
    const Case cases[] = {{"BigSlot", "DWG", true}, {"other", "DWG", false}, {"other", "AGT", true}, {"other", "QDV", false}};
    for (const auto& c : cases) {
        log.clear();
        Launch(c.name, c.provider);
        Batch(R"([{"name":"betStops"}])");
        EXPECT_EQ(Logged("block betstops"), c.blocks) << c.name << " " << c.provider;
    }
    // Providers with a dialect of their own do not send betStops, but the top bar still locks.
    for (const char* provider : {"spin", "Everi"}) {
        Launch("other", provider);
        EXPECT_TRUE(session->DoesTopBarNeedLocking()) << provider;
    }
    Launch("other", "DWG");
    Batch(R"([{"name":"block_balance_update"}])");
    // Wipes the entries of the first batch, so the block found below can only come from betStops.
    log.clear();
    Batch(R"([{"name":"betStops"}])");
    EXPECT_TRUE(Logged("block betstops")) << "a block_balance_update in force locks too";
}

TEST_F(MachineFixture, OutOfCoinsDestroysOpensStoreAndRelaunchesAfterTheStore) {
    Launch("slot", "DWG");
    // The store counts as open before the message arrives, since the hands merely record and no
    // real store would add itself to the list.
    openDialogs = {"STORE"};
    // The gameStart after outOfCoins must be dropped. Had it been handled, the counter would have
    // gone from 1 to 2.
    Batch(R"([{"name":"outOfCoins"},{"name":"gameStart"}])");
    EXPECT_TRUE(Logged("destroy"));
    EXPECT_TRUE(Reported({"DispatchOutOfCoinsEvent", "slot"})) << "named although the session is reset";
    EXPECT_TRUE(Logged("TRIGGER_OPEN_STORE"));
    EXPECT_EQ(session->roundId, 1) << "the rest of the batch belongs to the closed page";
    session->Tick(1.0f);
    EXPECT_TRUE(launched.empty());
    // A confirmation opens over the store, so closing the store leaves one dialog in the list. The
    // launch needs both gone and then a tick: {STORE, PURCHASE_CONFIRM_BASIC},
    // {PURCHASE_CONFIRM_BASIC}, {}, launch.
    openDialogs = {"STORE", "PURCHASE_CONFIRM_BASIC"};
    CloseDialog("STORE");
    session->Tick(1.0f);
    EXPECT_TRUE(launched.empty()) << "a confirmation is still open";
    // The basic confirmation closing after the store ends the wait as the other one does.
    CloseDialog("PURCHASE_CONFIRM_BASIC");
    EXPECT_TRUE(launched.empty()) << "the launch waits for the next poll";
    session->Tick(1.0f);
    EXPECT_EQ(launched, std::vector<std::string>{"slot"});
    EXPECT_FALSE(session->RelaunchPending());
    ExpectReleased();
}

TEST_F(MachineFixture, AGameChosenWhileTheRelaunchWaitsIsNotReplaced) {
    Launch("slot", "DWG");
    openDialogs = {"STORE"};
    Batch(R"([{"name":"outOfCoins"}])");
    ASSERT_TRUE(session->RelaunchPending());
    // The player leaves the store for another game, which launches at once.
    Launch("other", "IWG");
    // SetActiveMachineData itself cancels the waiting relaunch. The store closing and the two
    // ticks afterwards would have set off a relaunch that was still pending.
    EXPECT_FALSE(session->RelaunchPending());
    CloseDialog("STORE");
    session->Tick(1.0f);
    session->Tick(1.0f);
    EXPECT_TRUE(launched.empty()) << "the old game was relaunched over the newer choice";
    EXPECT_EQ(session->GetActiveMachine(), "other");
}

TEST_F(MachineFixture, OutOfCoinsWithoutAStoreAsksForItAndRelaunchesAtOnce) {
    // Must be set before the message, because the session asks for the store while handling it.
    // The relaunch then happens inside Batch, with no tick.
    storeExists = false;
    Launch("slot", "DWG");
    Batch(R"([{"name":"outOfCoins"}])");
    // The lobby hears the request (and logs that no store opens); no close of a store can come.
    EXPECT_TRUE(Logged("TRIGGER_OPEN_STORE"));
    EXPECT_EQ(launched, std::vector<std::string>{"slot"});
    EXPECT_FALSE(session->RelaunchPending());
    ExpectReleased();
}

// For this provider the page survives: the store is still requested, but destroyGame is not called
// and the machine stays active.
TEST_F(MachineFixture, OutOfCoinsInQdvKeepsThePage) {
    Launch("q", "QDV");
    Batch(R"([{"name":"outOfCoins"}])");
    EXPECT_FALSE(Logged("destroy"));
    EXPECT_TRUE(Logged("TRIGGER_OPEN_STORE"));
    EXPECT_EQ(session->GetActiveMachine(), "q");
}

TEST_F(MachineFixture, ReloadRelaunchesInTheSameFrameAndANewerRelaunchWins) {
    Launch("a", "DWG");
    Batch(R"([{"name":"reload"}])");
    // With no dialog open the relaunch needs no tick.
    EXPECT_EQ(launched, std::vector<std::string>{"a"});
    launched.clear();
    // A dialog of any name holds a relaunch back, not just the store. It keeps the one for "a"
    // waiting while "b" is launched and asks for its own.
    openDialogs = {"X"};
    Launch("a", "DWG");
    Batch(R"([{"name":"reload"}])");
    Launch("b", "Gromada");
    Batch(R"([{"name":"error"}])");
    // The list is emptied without a close event, so it is the tick that finds the dialogs gone and
    // launches "b". "error" leads to this relaunch without errorClose being run.
    openDialogs.clear();
    session->Tick(1.0f);
    EXPECT_EQ(launched, std::vector<std::string>{"b"}) << "the older relaunch is replaced";
    ClosePage();
    launched.clear();
    Batch(R"([{"name":"reload"}])");
    EXPECT_TRUE(Logged("lobby")) << "no machine: back to the lobby";
}

TEST_F(MachineFixture, MalformedBatchesAndLenientData) {
    Launch("k", "IWG", R"({"gameType":"kestro"})");
    // These go straight to ProcessWebviewEvent because Batch would wrap them in a valid envelope.
    // The inputs run from empty text to a well-formed list with entries of the wrong type, and the
    // session must keep working after them.
    for (const char* bad : {"", "[", "{}", R"({"eventJson":5})", R"({"eventJson":[1,null,"x",{"name":5}]})"})
        session->ProcessWebviewEvent(std::map<std::string, std::string>{{"data", bad}});
    session->ProcessWebviewEvent(std::map<std::string, std::string>{{"Data", "x"}});
    // spinCost is JSON held in a string, with its amount as text too: "12.7" becomes 12. The stake
    // message without newStake leaves 300 in place, and the deeply nested amount must not disturb
    // the others.
    Batch(R"([{"name":"purchasedSpin","data":{"spinCost":"{\"stakeAmount\":\"12.7\"}"}},
              {"name":"stakeUpdated","data":{"newStake":"300"}},
              {"name":"stakeUpdated","data":{}},
              {"name":"tableBet","data":{"amount":{"deep":[[[]]]}}}])");
    EXPECT_TRUE(session->extraSpinEnabled);
    EXPECT_EQ(session->extraSpinStakeAmount, 12);
    EXPECT_EQ(session->presentStake, 300);
    // 1e40 is far beyond a 32-bit integer, so it has to be dealt with before any conversion. After
    // these two messages the extra spin is used up and its cost of 12 is reported as spent.
    Batch(R"([{"name":"spinStart","data":{"amountBet":1e40}},{"name":"gameComplete","data":{}}])");
    EXPECT_FALSE(session->extraSpinEnabled);
    EXPECT_TRUE(Reported({"DispatchCurrencySpendEvent", "extra_spin", "coins", "12", "1", "k", "-"}));
}

TEST_F(MachineFixture, FlumbatRunSumsWinsAndReportsThemAtItsEnd) {
    Launch("flumbat", "DWG", R"({"gameType":"slots"})");
    // The wins come as a number and as text. 10.9 + 5 is reported as 15, so the fraction is cut
    // off, not rounded. The numeric instance id 7 becomes the text "7"; without an id the field
    // reads "-".
    Batch(R"([{"name":"flumbat_free_spin_started"},{"name":"gameResults","data":{"amountWon":10.9}},
              {"name":"gameResults","data":{"amountWon":"5"}},{"name":"flumbat_free_spin_finished","data":{"game_instance_id":7}}])");
    EXPECT_TRUE(Reported({"DispatchMachineResultsEvent", "flumbat", "free_spin", "15", "7"}));
    // The end of the run frees input by itself, before the page closes.
    EXPECT_FALSE(inputBlocked);
    ClosePage();
    ExpectReleased();
}

} // namespace

// A page's amounts beyond what the session's counters hold are reported at the counters' limits,
// never wrapped round or as an endless number.
TEST_F(MachineFixture, OutsizedPageAmountsStayWithinTheSessionsCounters) {
    Launch("flumbat", "DWG", R"({"gameType":"slots"})");
    // Each win fits a 32-bit counter, but their sum of 4000000000 does not, so the total stops at
    // 2147483647.
    Batch(R"([{"name":"flumbat_free_spin_started"},{"name":"gameResults","data":{"amountWon":2e9}},
              {"name":"gameResults","data":{"amountWon":2e9}},{"name":"flumbat_free_spin_finished"}])");
    EXPECT_TRUE(Reported({"DispatchMachineResultsEvent", "flumbat", "free_spin", "2147483647", "-"}));
    // The second run must start from zero. Continuing from 2147483647, the two losses would end at
    // -1852516353 and never reach the lower limit.
    Batch(R"([{"name":"flumbat_free_spin_started"},{"name":"gameResults","data":{"amountWon":-2e9}},
              {"name":"gameResults","data":{"amountWon":-2e9}},{"name":"flumbat_free_spin_finished"}])");
    EXPECT_TRUE(Reported({"DispatchMachineResultsEvent", "flumbat", "free_spin", "-2147483648", "-"}));

    Launch("crownvat_gold", "DWG", R"({"gameType":"slots"})");
    // 1e300 is an ordinary double but too large for a float, where it would turn into infinity and
    // be printed as "inf".
    for (const char* bet : {"1e300", "-1e300"}) {
        reports.clear();
        Batch(std::string(R"([{"name":"gameStart","data":{"amountBet":)") + bet + R"(}},{"name":"gameEnd"}])");
        // The loop checks nothing when no round end was reported, so the flag makes that case fail
        // as well.
        bool reported = false;
        for (const auto& r : reports) {
            if (r[0] != "DispatchRoundEndEvent") continue;
            reported = true;
            EXPECT_EQ(r[3].find("inf"), std::string::npos) << bet << " reported as " << r[3];
        }
        EXPECT_TRUE(reported) << bet;
    }
    ClosePage();
    ExpectReleased();
}

// Amounts a page sends as text read in the invariant number form, and only in it.
TEST_F(MachineFixture, AmountsAsTextReadOnlyInTheInvariantForm) {
    struct Case {
        const char* text;
        int32_t stake; // the stake afterwards; 5 when the text is refused
    };
    // Fractions are cut (12.7 gives 12), and an exponent or a minus sign is accepted. Refused are
    // hexadecimal, a value past the range of a double (1e400), the words nan and inf, empty text,
    // and digits followed by letters.
    const Case cases[] = {{"300", 300}, {"12.7", 12}, {"1e2", 100}, {"-4", -4}, {"0x10", 5}, {"1e400", 5},
                          {"nan", 5},   {"inf", 5},   {"", 5},      {"7abc", 5}};
    Launch("slot", "DWG", R"({"gameType":"slots"})");
    for (const auto& c : cases) {
        // Puts the stake back to 5 with a plain number before each row, so a refused text shows as
        // 5 and not as the value of the previous row.
        Batch(R"([{"name":"stakeUpdated","data":{"newStake":5}}])");
        Batch(std::string(R"([{"name":"stakeUpdated","data":{"newStake":")") + c.text + "\"}}]");
        EXPECT_EQ(session->presentStake, c.stake) << c.text;
    }
}
