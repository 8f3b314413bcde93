/*
 * Makes leaderboard calls through the service and checks the records decoded from the simulator's
 * replies. A call reports into a CallOutcome through its success and fail callbacks, and Await
 * yields the decoded record, which also stays in the outcome for later checks. Independent calls
 * are sent together and awaited afterwards, while the steps of resolving a result are awaited one
 * at a time because each depends on the one before.
 */
#include "SimulatorFixture.h"

using namespace Ostrel::GameHub;
using TestSupport::CallOutcome;

namespace {

using L = GameService::LeaderboardAPI;

class LeaderboardPeerTest : public TestSupport::SimulatorFixture {};

// The id carries a query of its own. Sent unescaped, it would end the path early and ask for 99
// top users; the counts of 6, 2 and 2 show that the numbers passed as arguments are the ones that
// arrived.
TEST_F(LeaderboardPeerTest, AHostileUserIdCannotChangeTheRankingQuery) {
    CallOutcome<L::LeaderboardUserResponse> outcome;
    service.Leaderboard->UserLeaderboardResults(outcome.Success(), outcome.Fail(), "u1?topN=99&afterN=50", "lb-0", 6,
                                                2, 2);
    const auto& results = Await(outcome).results;
    EXPECT_EQ(results.topUsers.size(), 6u);
    EXPECT_EQ(results.before.size(), 2u);
    EXPECT_EQ(results.after.size(), 2u);
    EXPECT_EQ(results.userScore.userID, "u1?topN=99&afterN=50") << "the server saw the whole id";
    EXPECT_EQ(results.leaderboardType, "totalWin");
}

// The order matters: the board has to be listed before it is resolved, and the second resolve has
// to follow the completed first one to be refused.
TEST_F(LeaderboardPeerTest, FinalResultsResolveOnce) {
    CallOutcome<L::LeaderboardFinalResults> final;
    service.Leaderboard->GetFinalResults(final.Success(), final.Fail(), "winner");
    const auto& results = Await(final).results;
    ASSERT_FALSE(results.empty());
    const std::string board = results[0].leaderboardID.value_or("");
    EXPECT_FALSE(results[0].results.topUsers.empty());

    CallOutcome<L::ResolveResult> first, again;
    service.Leaderboard->ResolveFinalResults(first.Success(), first.Fail(), "winner", board);
    EXPECT_EQ(Await(first).status, "ok");
    service.Leaderboard->ResolveFinalResults(again.Success(), again.Fail(), "winner", board);
    // The refusal arrives as a decoded ResolveResult with its error set, so it is read from the
    // record like a success.
    EXPECT_EQ(Await(again).error, "already resolved");

    CallOutcome<L::LeaderboardFinalResults> after;
    service.Leaderboard->GetFinalResults(after.Success(), after.Fail(), "winner");
    // Passes on an empty list as well, which is what remains if the resolved board was the only
    // one. An entry without an id also compares unequal to the board.
    for (const auto& r : Await(after).results) EXPECT_NE(r.leaderboardID, board);
}

TEST_F(LeaderboardPeerTest, ListsPoolsGamesAndSpinsDecode) {
    CallOutcome<L::LeaderboardsResponse> all, active;
    CallOutcome<L::TournamentPoolsResponse> pools;
    CallOutcome<L::GamesResponse> games;
    CallOutcome<L::SpinsResponse> spins;
    CallOutcome<L::GamesSpinsResponse> gamesSpins;
    // All the calls are sent before the first Await, so each reply has to find its own outcome
    // while others are still open.
    service.Leaderboard->AllLeaderboards(all.Success(), all.Fail());
    service.Leaderboard->ActiveLeaderboards(active.Success(), active.Fail());
    service.Leaderboard->TournamentPools(pools.Success(), pools.Fail());
    service.Leaderboard->GetGamesOnLeaderboard(games.Success(), games.Fail(), "lb-2");
    service.Leaderboard->GetSpinCount(spins.Success(), spins.Fail());
    service.Leaderboard->GetGamesSpins(gamesSpins.Success(), gamesSpins.Fail());

    // The second Await runs only if the first list is present. Once this assertion holds, both
    // records are filled and the lines below can read them without waiting again.
    ASSERT_TRUE(Await(all).leaderboards && Await(active).leaderboards);
    // Strictly greater, so the simulator has to hold at least one board that is not active.
    EXPECT_GT(all.record->leaderboards->size(), active.record->leaderboards->size());
    for (const auto& b : *active.record->leaderboards) EXPECT_EQ(b.status, "active");
    const auto& first = all.record->leaderboards->front();
    ASSERT_TRUE(first.configuration && first.configuration->podium);
    EXPECT_EQ(first.configuration->podium->topN, 3);
    EXPECT_FLOAT_EQ(first.coinOut, 0.25f);
    ASSERT_TRUE(Await(pools).data && pools.record->data->tournamentpools);
    // One pool for each board, the inactive ones included.
    EXPECT_EQ(pools.record->data->tournamentpools->size(), all.record->leaderboards->size());
    ASSERT_TRUE(Await(games).gameResults);
    EXPECT_FALSE(games.record->gameResults->games.empty());
    ASSERT_FALSE(Await(spins).gameSpins.empty());
    ASSERT_TRUE(Await(gamesSpins).games);
    EXPECT_EQ(spins.record->gameSpins.size(), gamesSpins.record->games->size()) << "one reply, two shapes";
    // Index 0 is the same game in both records only as long as both keep the order of the list
    // they were read from.
    EXPECT_EQ(spins.record->gameSpins[0].spins, gamesSpins.record->games->at(0).spins);
}

} // namespace
