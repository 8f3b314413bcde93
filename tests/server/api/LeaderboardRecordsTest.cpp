/*
 * Checks how leaderboard replies are read from JSON into records and written back, with no server
 * involved. A table row gives a record type, the text to read and the text expected after writing.
 * Where the two texts differ, the difference is what reading filled in for members the reply left
 * out. A second test covers values that must raise an error instead of being bent to fit.
 */
#include <gtest/gtest.h>

#include "RecordWireCase.h"
#include "server/api/LeaderboardAPI.h"

using namespace Ostrel::GameHub;
using TestSupport::As;

namespace {

using L = GameService::LeaderboardAPI;

// A ranking in which nothing was received. Lists and the user's entry are made, and score and
// position are written as 0, while the type and the entry's names are left out because they were
// not sent. Three rows below build their expected text from it.
const char* kEmptyResults =
    R"({"topUsers":[],"userScore":{"score":0,"position":0},"before":[],"after":[],"rewards":[],"games":[]})";

TEST(LeaderboardRecordsTest, RepliesTravelUnderTheirWireNames) {
    // poolStart is above the 32-bit range, so a narrower member would fail to give it back.
    // coinOut is 3/8, which binary floating point holds exactly, so it returns with the same
    // digits.
    const std::string board =
        R"({"_id":"lb-0","leaderBoardName":"Daily Dash","games":["g"],"durationInSeconds":86400,"startTime":"s",)"
        R"("expiredAt":"e","status":"active","lType":"totalWin","poolStart":5000000000,"coinOut":0.375,)"
        R"("rType":"podium","reward":true,"configuration":{"podium":{"topN":3,"rewards":[500000,250000]},)"
        R"("pool":{"percentages":[{"position":1,"percent":50}]}},"bet_category":"standard"})";
    // Reused as a top user, as the user's own entry and as a neighbour, so the same member names
    // are checked in each place. The score of 6000000000 needs a 64-bit member.
    const std::string entry =
        R"({"userID":"u","username":"P","avatarurl":"a","score":6000000000,"position":21,"gameID":"g"})";
    // The empty avatarurl in the reward was sent and so has to be written back, unlike a member
    // that was absent.
    const std::string results = R"({"topUsers":[)" + entry + R"(],"userScore":)" + entry + R"(,"before":[],)"
                                R"("after":[)" + entry + R"(],"rewards":[{"userID":"u","username":"P","avatarurl":"",)"
                                R"("coins":500000}],"lType":"biggestWin","games":["g"]})";
    // Two kinds of absence are told apart. Nested results and lists are made when missing, so "{}"
    // read as final results becomes {"results":[]}. The status is optional and stays out when it
    // was not sent, as in the row without userScore. The std::string wrappers are needed because a
    // literal and a const char* cannot be joined with +.
    TestSupport::CheckRecordWireCases({
        {"leaderboards", As<L::LeaderboardsResponse>(), R"({"leaderboards":[)" + board + R"(],"status":"ok"})",
         R"({"leaderboards":[)" + board + R"(],"status":"ok"})"},
        {"pools", As<L::TournamentPoolsResponse>(),
         R"({"data":{"tournamentpools":[{"leaderboardId":"lb-0","pool":1012345}]},"status":"ok"})",
         R"({"data":{"tournamentpools":[{"leaderboardId":"lb-0","pool":1012345}]},"status":"ok"})"},
        {"ranking with every member, the type under lType", As<L::LeaderboardUserResponse>(),
         R"({"results":)" + results + R"(,"status":"ok"})", R"({"results":)" + results + R"(,"status":"ok"})"},
        {"ranking without results: everything made", As<L::LeaderboardUserResponse>(), R"({"status":"ok"})",
         std::string(R"({"results":)") + kEmptyResults + R"(,"status":"ok"})"},
        {"ranking without userScore: an empty entry", As<L::LeaderboardUserResponse>(),
         R"({"results":{"topUsers":[]}})", std::string(R"({"results":)") + kEmptyResults + "}"},
        {"leaderboard games", As<L::GamesResponse>(),
         R"({"gameResults":{"games":[{"gameID":"g","gameName":"n","coins":100000}]},"status":"ok"})",
         R"({"gameResults":{"games":[{"gameID":"g","gameName":"n","coins":100000}]},"status":"ok"})"},
        {"leaderboard games, empty results", As<L::GamesResponse>(), R"({"gameResults":{}})",
         R"({"gameResults":{"games":[]}})"},
        {"position and games", As<L::UserGamesResponse>(), R"({"gameResults":{"userScore":)" + entry + "}}",
         R"({"gameResults":{"userScore":)" + entry + R"(,"games":[]}})"},
        {"final results", As<L::LeaderboardFinalResults>(),
         R"({"results":[{"leaderboardID":"lb-1","startedAt":"s","expiredAt":"e"}]})",
         std::string(R"({"results":[{"leaderboardID":"lb-1","startedAt":"s","expiredAt":"e","results":)") +
             kEmptyResults + "}]}"},
        {"final results, empty list", As<L::LeaderboardFinalResults>(), R"({"results":[]})", R"({"results":[]})"},
        {"final results, nothing sent", As<L::LeaderboardFinalResults>(), "{}", R"({"results":[]})"},
        {"resolution", As<L::ResolveResult>(), R"({"status":"error","error":"already resolved"})",
         R"({"status":"error","error":"already resolved"})"},
        {"all games", As<L::AllGamesResponse>(),
         R"({"games":[{"gameName":"n","gameId":"g","creditsWon":3000000000,"leaderboards":)"
         R"([{"leaderboardId":"lb-0","leaderboardType":"totalWin"}]}]})",
         R"({"games":[{"gameName":"n","gameId":"g","creditsWon":3000000000,"leaderboards":)"
         R"([{"leaderboardId":"lb-0","leaderboardType":"totalWin"}]}]})"},
        {"games spins", As<L::GamesSpinsResponse>(),
         R"({"games":[{"gameName":"n","gameId":"g","spins":5000000000,"leaderboards":[]}]})",
         R"({"games":[{"gameName":"n","gameId":"g","spins":5000000000,"leaderboards":[]}]})"},
        {"spin count: the same reply under games, leaderboards made", As<L::SpinsResponse>(),
         R"({"games":[{"gameName":"n","gameId":"g","spins":3000}]})",
         R"({"games":[{"gameName":"n","gameId":"g","spins":3000,"leaderboards":[]}]})"},
        {"spin count, nothing sent", As<L::SpinsResponse>(), "{}", R"({"games":[]})"},
    });
}

// A value of the wrong size or shape has to stop the read with a JsonError, so that callers do not
// receive a record with a plausible but false content.
TEST(LeaderboardRecordsTest, NumbersThatDoNotFitRaise) {
    // Spins are 32-bit in the spin-count shape and 64-bit in the games-spins shape.
    const char* reply = R"({"games":[{"spins":5000000000}]})";
    // The largest signed 32-bit value is 2147483647. Wrapped to 32 bits, 5000000000 would turn
    // into 705032704, which looks like a real count.
    EXPECT_THROW(Ostrel::Json::Read<L::SpinsResponse>(reply), Ostrel::Json::JsonError);
    // The same text reads without loss here. The record is a temporary, which lives until the end
    // of the full expression, so reaching into its list is valid within this line.
    EXPECT_EQ(Ostrel::Json::Read<L::GamesSpinsResponse>(reply).games->at(0).spins, 5000000000);
    // An object stands where a list belongs. A missing topUsers is made empty, as the table above
    // shows, but one of the wrong kind is an error, and it has to surface from inside the nested
    // results.
    EXPECT_THROW(Ostrel::Json::Read<L::LeaderboardUserResponse>(R"({"results":{"topUsers":{}}})"),
                 Ostrel::Json::JsonError);
}

} // namespace
