// The simulator's demo pushes: the unlock push follows the session's navigation answer and names
// games of that catalogue that its spotlight does not hold yet, so a demo shows the spotlight move.
#include <gtest/gtest.h>

#include <set>

#include "SocketIoManagerFixture.h"
#include "platform/net/CurlHttpClient.h"
#include "server/api/NavigationAPI.h"

namespace SocketTest {
namespace {

using NavigationResponse = Ostrel::GameHub::GameService::NavigationAPI::NavigationResponse;

// Has no SetUp of its own, because the simulator must be started with the demo option.
class DemoPushesPeerTest : public SocketIoManagerFixture {};

TEST_F(DemoPushesPeerTest, TheUnlockPushNamesListedGamesOutsideTheSpotlightAfterTheNavigation) {
    ASSERT_TRUE(StartSimulator({.demo = true}));
    // A real HTTP client is needed here, since the navigation request has to reach the simulator's
    // process.
    UseHttpClient(std::make_shared<Platform::Net::CurlHttpClient>());
    MakeManager();
    const std::string hash = "c2Vzc2lvbg==";
    ASSERT_TRUE(ConnectAndWait(hash)) << Dump();
    // Waiting for another demo push first gives the next check its meaning: pushes are already
    // flowing, yet no unlock is among them.
    ASSERT_TRUE(WaitUntil([&] { return Count("NEWS_CHANGED") > 0; })) << "the timed demo pushes came";
    EXPECT_TRUE(unlocks.empty()) << "no unlock before the catalogue is loaded";

    std::optional<NavigationResponse> nav;
    bool failed = false;
    // An empty reply is stored as an empty response, so the wait below ends and the test fails on
    // the missing lists rather than on a time-out.
    service.Navigation->GetNavigation(
        hash, [&](const auto&, const std::optional<NavigationResponse>& reply) { nav = reply.value_or(NavigationResponse{}); },
        [&](const auto&, const std::string&) { failed = true; });
    ASSERT_TRUE(WaitUntil([&] { return nav || failed; }));
    ASSERT_TRUE(nav && nav->gameLists && nav->spotlightGames) << "the navigation answer";
    ASSERT_TRUE(WaitUntil([&] { return !unlocks.empty(); })) << Dump();

    // Sets, because a game may stand in several lists; entries without an id are skipped.
    std::set<std::string> listed, spotlight;
    for (const auto& list : *nav->gameLists)
        for (const auto& entry : list.Machines)
            if (entry.GameId) listed.insert(*entry.GameId);
    for (const auto& record : *nav->spotlightGames)
        if (record.gameId) spotlight.insert(*record.gameId);
    ASSERT_EQ(unlocks.size(), 1u);
    // An empty push would let the loop below pass without checking anything.
    ASSERT_FALSE(unlocks[0].empty());
    for (const auto& id : unlocks[0]) {
        EXPECT_TRUE(listed.count(id)) << id << " is a game of the catalogue";
        EXPECT_FALSE(spotlight.count(id)) << id << " is not in the spotlight yet";
    }
}

} // namespace
} // namespace SocketTest
