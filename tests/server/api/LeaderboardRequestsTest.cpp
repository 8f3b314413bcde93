/*
 * Pins the addresses that leaderboard calls send. One part is a table of ordinary calls, each row
 * run as its own test through the shape check inherited from the fixture. The other part passes
 * ids containing URL syntax through the calls that place an id in the path, and compares the
 * recorded addresses with their escaped form. The callbacks are null throughout, so these calls
 * have to send without listeners.
 */
#include "RequestShapeFixture.h"

using namespace Ostrel::GameHub;
using Platform::Net::HttpVerb;
using TestSupport::RequestShape;

namespace {

using S = GameService;

class LeaderboardRequestsTest : public TestSupport::RequestShapeTest {};

TEST_P(LeaderboardRequestsTest, SendsTheFamilyTablesRequest) { CheckShape(); }

// Fills in what the rows have in common: the GET verb and no body. A row is then a name, a call
// and an address that starts after the server.
RequestShape Get(const char* name, std::function<void(S&)> call, std::string url) {
    return {name, std::move(call), HttpVerb::Get, std::move(url), std::nullopt};
}

// User and board are given different letters so that a swap shows, because the argument order is
// not uniform: UserLeaderboardResults takes the user first although its path starts with the
// board, while GetBiggestWins takes the board first. The form with a bool chooses the numbers
// itself: false sends 6, 2 and 2, and true sends zeros but keeps all three parameters. The commas
// in the status list of All stay unescaped.
INSTANTIATE_TEST_SUITE_P(Calls, LeaderboardRequestsTest, ::testing::Values(
    Get("Active", [](S& s) { s.Leaderboard->ActiveLeaderboards(nullptr, nullptr); },
        "/lboards/v1/leaderboards?status=active"),
    Get("Expired", [](S& s) { s.Leaderboard->ExpiredLeaderboards(nullptr, nullptr); },
        "/lboards/v1/leaderboards?status=expired"),
    Get("Upcoming", [](S& s) { s.Leaderboard->UpcomingLeaderboards(nullptr, nullptr); },
        "/lboards/v1/leaderboards?status=upcoming"),
    Get("All", [](S& s) { s.Leaderboard->AllLeaderboards(nullptr, nullptr); },
        "/lboards/v1/leaderboards?status=active,expired,upcoming"),
    Get("Pools", [](S& s) { s.Leaderboard->TournamentPools(nullptr, nullptr); }, "/lboards/v1/pool_stats"),
    Get("UserResultsNumbers", [](S& s) { s.Leaderboard->UserLeaderboardResults(nullptr, nullptr, "u", "b", 6, 2, 2); },
        "/lboards/v1/leaderboard/b/userid/u?topN=6&beforeN=2&afterN=2"),
    Get("UserResultsOtherNumbers",
        [](S& s) { s.Leaderboard->UserLeaderboardResults(nullptr, nullptr, "u", "b", 10, 0, 15); },
        "/lboards/v1/leaderboard/b/userid/u?topN=10&beforeN=0&afterN=15"),
    Get("UserResultsDefaults", [](S& s) { s.Leaderboard->UserLeaderboardResults(nullptr, nullptr, "u", "b", false); },
        "/lboards/v1/leaderboard/b/userid/u?topN=6&beforeN=2&afterN=2"),
    Get("UserResultsIgnoreQueryStillSendsZeros",
        [](S& s) { s.Leaderboard->UserLeaderboardResults(nullptr, nullptr, "u", "b", true); },
        "/lboards/v1/leaderboard/b/userid/u?topN=0&beforeN=0&afterN=0"),
    Get("GamesOnLeaderboard", [](S& s) { s.Leaderboard->GetGamesOnLeaderboard(nullptr, nullptr, "lb-1"); },
        "/lboards/v1/leaderboard/lb-1/games"),
    Get("UserPositionAndGamesBoardFirst",
        [](S& s) { s.Leaderboard->GetUserPositionAndGames(nullptr, nullptr, "b", "u"); },
        "/lboards/v1/leaderboard/b/userid/u/games"),
    Get("FinalResults", [](S& s) { s.Leaderboard->GetFinalResults(nullptr, nullptr, "u1"); },
        "/lboards/v1/results/u1"),
    Get("ResolveUserFirst", [](S& s) { s.Leaderboard->ResolveFinalResults(nullptr, nullptr, "u", "b"); },
        "/lboards/v1/results/u/resolve/b"),
    Get("AllGames", [](S& s) { s.Leaderboard->GetAllGames(nullptr, nullptr); }, "/lboards/v1/games"),
    Get("BiggestWinsBoardFirst", [](S& s) { s.Leaderboard->GetBiggestWins(nullptr, nullptr, "b", "u"); },
        "/lboards/v1/leaderboard/b/biggestwins/u?topN=6&beforeN=2&afterN=2"),
    Get("GamesSpins", [](S& s) { s.Leaderboard->GetGamesSpins(nullptr, nullptr); }, "/lboards/v1/games_spins"),
    Get("SpinCountSamePath", [](S& s) { s.Leaderboard->GetSpinCount(nullptr, nullptr); }, "/lboards/v1/games_spins")),
    [](const auto& info) { return std::string(info.param.name); });

// Ids that would change the path or add a query if they travelled as they are.
struct HostileId {
    const char* name;
    std::string id;
    // The id as it has to appear between two slashes of the path.
    std::string segment;
};

// Kept apart from the table's fixture so that its test runs once and not once for each row. It is
// a plain TEST_F, so GetParam has no value here.
class LeaderboardHostileIdTest : public TestSupport::RequestShapeTest {};

TEST_F(LeaderboardHostileIdTest, EveryIdStaysOneSegmentAndTheQueryStaysOurs) {
    // The dots are escaped only when they are the entire id, since ".." alone would be a step up
    // the path. In "../../admin" the escaped slashes already keep it one segment. A space becomes
    // %20 here, not the plus sign used in query values, and a percent sign is escaped itself so
    // that it cannot start an escape sequence.
    const HostileId ids[] = {
        {"slash", "a/b", "a%2Fb"},
        {"climb", "../../admin", "..%2F..%2Fadmin"},
        {"dotdot", "..", "%2E%2E"},
        {"query", "u?topN=1000", "u%3FtopN%3D1000"},
        {"ampersand", "u&afterN=99", "u%26afterN%3D99"},
        {"fragment", "u#x", "u%23x"},
        {"space", "a b", "a%20b"},
        {"percent", "100%", "100%25"},
    };
    const std::string prefix = std::string(kServer) + "/lboards/v1/";
    for (const auto& c : ids) {
        SCOPED_TRACE(c.name);
        // The client keeps its requests across the loop, so the six of this row are found by their
        // offset from the count taken here.
        auto before = http->Requests().size();
        // The same id is used for user and board, which checks both positions of a path at once.
        service.Leaderboard->UserLeaderboardResults(nullptr, nullptr, c.id, c.id, 6, 2, 2);
        service.Leaderboard->GetUserPositionAndGames(nullptr, nullptr, c.id, c.id);
        service.Leaderboard->GetFinalResults(nullptr, nullptr, c.id);
        service.Leaderboard->ResolveFinalResults(nullptr, nullptr, c.id, c.id);
        service.Leaderboard->GetGamesOnLeaderboard(nullptr, nullptr, c.id);
        service.Leaderboard->GetBiggestWins(nullptr, nullptr, c.id, c.id);
        auto requests = http->Requests();
        // Stops the test before the comparison loop could index past the recorded requests.
        ASSERT_EQ(requests.size(), before + 6);
        const std::string& s = c.segment;
        // In the order of the calls above. A call added there needs its address at the same place
        // here, and the two sixes below have to grow with it.
        const std::string expected[] = {
            prefix + "leaderboard/" + s + "/userid/" + s + "?topN=6&beforeN=2&afterN=2",
            prefix + "leaderboard/" + s + "/userid/" + s + "/games",
            prefix + "results/" + s,
            prefix + "results/" + s + "/resolve/" + s,
            prefix + "leaderboard/" + s + "/games",
            prefix + "leaderboard/" + s + "/biggestwins/" + s + "?topN=6&beforeN=2&afterN=2",
        };
        for (int i = 0; i < 6; ++i) EXPECT_EQ(requests[before + i].url, expected[i]);
    }
    Frames(2);
}

} // namespace
