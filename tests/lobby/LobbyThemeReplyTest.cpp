// The lobby theme request against the simulator: an escaped reply gives its volume, a failed
// request keeps the default.
#include <gtest/gtest.h>

#include "LobbyFixture.h"
#include "support/SimulatorAdmin.h"

using namespace LobbyTests;

namespace {

class LobbyThemeReplyTest : public LobbyFixture {};

TEST_F(LobbyThemeReplyTest, AnEscapedReplyGivesItsVolume) {
    admin->Route("GET", "/themes/get",
                 TestSupport::SimulatorAnswer::Json({{"data", R"({\"volume\": 80})"}, {"name", "winter"}, {"active", true}}));
    StartLobby();
    ASSERT_TRUE(RunUntil([&] { return lobby->themesResponse.has_value(); }));
    EXPECT_EQ(lobby->GetThemeVolume(), 80);
}

// The simulator's own theme carries a volume, so the replaced lobby music is heard.
TEST_F(LobbyThemeReplyTest, TheSimulatorsThemeGivesItsVolume) {
    StartLobby();
    ASSERT_TRUE(RunUntil([&] { return lobby->themesResponse.has_value(); }));
    EXPECT_EQ(lobby->GetThemeVolume(), 40);
}

TEST_F(LobbyThemeReplyTest, AFailedRequestKeepsTheDefault) {
    admin->Route("GET", "/themes/get", TestSupport::SimulatorAnswer::Json({{"msg", "no theme"}}, 500));
    StartLobby();
    ASSERT_TRUE(RunUntil([&] { return !Requests("/themes/get").empty(); }));
    Frames(30);
    EXPECT_FALSE(lobby->themesResponse.has_value());
    EXPECT_EQ(lobby->GetThemeVolume(), 12);
}

} // namespace
