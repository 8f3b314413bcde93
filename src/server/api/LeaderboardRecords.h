/*
 * Describes replies as plain structs, each with a Members() table that pairs JSON names with
 * member pointers, so one generic reader can fill them all. Small records are nested into larger
 * ones, and the outermost types are what the API's callbacks receive. Optional members keep
 * "absent" apart from "empty", while plain vectors and numbers have no absent state. A new member
 * needs both a declaration and an entry in the table, or the table's users will not see it.
 */
#pragma once
// Replies of the leaderboard service. Members that a reply may lack but that readers walk
// without checking (rankings, result lists, games) are made empty.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/json/Record.h"

namespace Ostrel::GameHub::LeaderboardRecords {

using Json::Field;
using Text = std::optional<std::string>;
// Has three states: no list, an empty list and a filled one. Test it before walking it;
// dereferencing it without a value is undefined behaviour.
template <class T>
using List = std::optional<std::vector<T>>;

struct PodiumConfiguration {
    // Starts at 0, and a plain number cannot show whether a 0 was sent or was simply never set.
    // The same holds for the other numbers in these records.
    int32_t topN = 0;
    // A separate list from topN, with nothing here to keep their sizes equal, so bound an index by
    // this vector's own size.
    List<int64_t> rewards;
    static constexpr auto Members() {
        return std::tuple{Field("topN", &PodiumConfiguration::topN), Field("rewards", &PodiumConfiguration::rewards)};
    }
};

// Pairs a place with its share as two explicit values, so the place is read from position and not
// from the entry's index in the list.
struct PoolPercentage {
    int32_t position = 0;
    int64_t percent = 0;
    static constexpr auto Members() {
        return std::tuple{Field("position", &PoolPercentage::position), Field("percent", &PoolPercentage::percent)};
    }
};

struct PoolConfiguration {
    List<PoolPercentage> percentages;
    static constexpr auto Members() { return std::tuple{Field("percentages", &PoolConfiguration::percentages)}; }
};

// Both parts are independent optionals: one, both or neither may be set, and nothing here rules
// out any combination. Test the part itself before reading it.
struct LeaderboardConfiguration {
    std::optional<PodiumConfiguration> podium;
    std::optional<PoolConfiguration> pool;
    static constexpr auto Members() {
        return std::tuple{Field("podium", &LeaderboardConfiguration::podium),
                          Field("pool", &LeaderboardConfiguration::pool)};
    }
};

struct LeaderboardData {
    // The underscore is part of the JSON name, and the table repeats it exactly.
    Text _id;
    Text leaderBoardName;
    List<std::string> games;
    // A length in seconds held as a number, unlike startTime and expiredAt, which stay as unparsed
    // text. One day would be 86400.
    int32_t durationInSeconds = 0;
    Text startTime;
    Text expiredAt;
    Text status;
    Text lType;
    int64_t poolStart = 0;
    // A float keeps only about seven significant digits, so compare it with a tolerance and do not
    // use it for exact totals.
    float coinOut = 0;
    Text rType;
    bool reward = false;
    // Reaching a podium reward takes three tests in turn: this member, then podium, then its
    // rewards list.
    std::optional<LeaderboardConfiguration> configuration;
    Text bet_category;
    static constexpr auto Members() {
        using D = LeaderboardData;
        // Each entry joins a JSON name to a member. Renaming a C++ member is harmless as long as
        // the quoted name stays the same.
        return std::tuple{Field("_id", &D::_id),
                          Field("leaderBoardName", &D::leaderBoardName),
                          Field("games", &D::games),
                          Field("durationInSeconds", &D::durationInSeconds),
                          Field("startTime", &D::startTime),
                          Field("expiredAt", &D::expiredAt),
                          Field("status", &D::status),
                          Field("lType", &D::lType),
                          Field("poolStart", &D::poolStart),
                          Field("coinOut", &D::coinOut),
                          Field("rType", &D::rType),
                          Field("reward", &D::reward),
                          Field("configuration", &D::configuration),
                          Field("bet_category", &D::bet_category)};
    }
};

struct LeaderboardsResponse {
    List<LeaderboardData> leaderboards;
    // Belongs to the reply as a whole; the status inside each LeaderboardData belongs to one
    // leaderboard.
    Text status;
    static constexpr auto Members() {
        return std::tuple{Field("leaderboards", &LeaderboardsResponse::leaderboards),
                          Field("status", &LeaderboardsResponse::status)};
    }
};

struct PoolData {
    Text leaderboardId;
    // 64 bits wide, like poolStart in LeaderboardData, so the two can be compared or subtracted
    // without narrowing.
    int64_t pool = 0;
    static constexpr auto Members() {
        return std::tuple{Field("leaderboardId", &PoolData::leaderboardId), Field("pool", &PoolData::pool)};
    }
};

// An extra layer that mirrors the JSON nesting: the pools are reached through data and then
// tournamentpools, each of them optional.
struct TournamentPoolsObject {
    List<PoolData> tournamentpools;
    static constexpr auto Members() { return std::tuple{Field("tournamentpools", &TournamentPoolsObject::tournamentpools)}; }
};

struct TournamentPoolsResponse {
    std::optional<TournamentPoolsObject> data;
    Text status;
    static constexpr auto Members() {
        return std::tuple{Field("data", &TournamentPoolsResponse::data), Field("status", &TournamentPoolsResponse::status)};
    }
};

// One row of a ranking, used for the lists and for the user's own score alike, so the same display
// code can take either.
struct UserRankingEntry {
    Text userID;
    Text username;
    Text avatarurl;
    int64_t score = 0;
    // A default-made entry has position 0 and no userID, so look at userID before treating an
    // entry as a real placing.
    int32_t position = 0;
    Text gameID;
    static constexpr auto Members() {
        using E = UserRankingEntry;
        return std::tuple{Field("userID", &E::userID),     Field("username", &E::username),
                          Field("avatarurl", &E::avatarurl), Field("score", &E::score),
                          Field("position", &E::position), Field("gameID", &E::gameID)};
    }
};

struct UserReward {
    Text userID;
    Text username;
    Text avatarurl;
    // 32 bits wide, so its largest value is 2,147,483,647; podium rewards in the configuration are
    // 64-bit and may not fit when copied here.
    int32_t coins = 0;
    static constexpr auto Members() {
        return std::tuple{Field("userID", &UserReward::userID), Field("username", &UserReward::username),
                          Field("avatarurl", &UserReward::avatarurl), Field("coins", &UserReward::coins)};
    }
};

// Holds the ranking in separate pieces: the top, the user's own row and the rows on either side.
// Nothing here removes duplicates, so code that joins the pieces should match rows by userID or
// position. With topN 6 and a user in place 5, for example, the top and the neighbours can cover
// the same places.
struct LeaderboardResults {
    std::vector<UserRankingEntry> topUsers;
    // Not optional, so it can be read at any time, even when it holds nothing but defaults.
    UserRankingEntry userScore;
    std::vector<UserRankingEntry> before;
    std::vector<UserRankingEntry> after;
    std::vector<UserReward> rewards;
    Text leaderboardType;
    std::vector<std::string> games;
    static constexpr auto Members() {
        using R = LeaderboardResults;
        // The table gives leaderboardType a second name, "lType", the spelling that
        // LeaderboardData uses for its own member.
        return std::tuple{Field("topUsers", &R::topUsers),
                          Field("userScore", &R::userScore),
                          Field("before", &R::before),
                          Field("after", &R::after),
                          Field("rewards", &R::rewards),
                          Field("leaderboardType", &R::leaderboardType, "lType"),
                          Field("games", &R::games)};
    }
};

struct LeaderboardUserResponse {
    // Held by value, so a reader reaches topUsers or rewards without testing an optional on the
    // way.
    LeaderboardResults results;
    Text status;
    static constexpr auto Members() {
        return std::tuple{Field("results", &LeaderboardUserResponse::results),
                          Field("status", &LeaderboardUserResponse::status)};
    }
};

struct Games {
    Text gameID;
    Text gameName;
    int32_t coins = 0;
    static constexpr auto Members() {
        return std::tuple{Field("gameID", &Games::gameID), Field("gameName", &Games::gameName),
                          Field("coins", &Games::coins)};
    }
};

// The games vector is plain, but GamesResponse holds this whole record in an optional: test
// gameResults once, then walk the games freely.
struct GameResultsGames {
    std::vector<LeaderboardRecords::Games> games;
    static constexpr auto Members() { return std::tuple{Field("games", &GameResultsGames::games)}; }
};

struct GamesResponse {
    std::optional<GameResultsGames> gameResults;
    Text status;
    static constexpr auto Members() {
        return std::tuple{Field("gameResults", &GamesResponse::gameResults), Field("status", &GamesResponse::status)};
    }
};

// Joins a user's row with that user's games; its counterpart GameResultsGames has the games alone.
// Both arrive under the name gameResults, so the callback's type must match the call.
struct GameResultsUser {
    UserRankingEntry userScore;
    std::vector<LeaderboardRecords::Games> games;
    static constexpr auto Members() {
        return std::tuple{Field("userScore", &GameResultsUser::userScore), Field("games", &GameResultsUser::games)};
    }
};

struct UserGamesResponse {
    std::optional<GameResultsUser> gameResults;
    Text status;
    static constexpr auto Members() {
        return std::tuple{Field("gameResults", &UserGamesResponse::gameResults),
                          Field("status", &UserGamesResponse::status)};
    }
};

// Wraps the same LeaderboardResults as the live ranking reply and adds the board's id and times,
// so display code written for one can be used for the other.
struct LeaderboardResult {
    Text leaderboardID;
    Text startedAt;
    Text expiredAt;
    LeaderboardResults results;
    static constexpr auto Members() {
        return std::tuple{Field("leaderboardID", &LeaderboardResult::leaderboardID),
                          Field("startedAt", &LeaderboardResult::startedAt),
                          Field("expiredAt", &LeaderboardResult::expiredAt),
                          Field("results", &LeaderboardResult::results)};
    }
};

// One entry per leaderboard, unlike LeaderboardUserResponse, where the equally named results is a
// single object. An empty vector simply gives no iterations.
struct LeaderboardFinalResults {
    std::vector<LeaderboardResult> results;
    static constexpr auto Members() { return std::tuple{Field("results", &LeaderboardFinalResults::results)}; }
};

// Both texts are optional and independent, so test each before use; a missing error alone does not
// prove success.
struct ResolveResult {
    Text status;
    Text error;
    static constexpr auto Members() {
        return std::tuple{Field("status", &ResolveResult::status), Field("error", &ResolveResult::error)};
    }
};

// The shape of a leaderboard reference inside the games replies.
struct LeaderboardRef {
    Text leaderboardId;
    Text leaderboardType;
    static constexpr auto Members() {
        return std::tuple{Field("leaderboardId", &LeaderboardRef::leaderboardId),
                          Field("leaderboardType", &LeaderboardRef::leaderboardType)};
    }
};

// These three inherit the fields and the Members() table from LeaderboardRef. The table's pointers
// are to base members, which also work on derived objects. They remain distinct types, so a list
// of one cannot be passed as a list of another.
struct GamesTabLeaderboardInfo : LeaderboardRef {};
struct GameSpinsLeaderboard : LeaderboardRef {};
struct Leaderboard : LeaderboardRef {};

struct GameTabInfo {
    Text gameName;
    Text gameId;
    // The figure that sets this record apart from GamesSpinsGame, which has spins in its place;
    // the names and the leaderboard list are otherwise alike.
    int64_t creditsWon = 0;
    List<GamesTabLeaderboardInfo> leaderboards;
    static constexpr auto Members() {
        return std::tuple{Field("gameName", &GameTabInfo::gameName), Field("gameId", &GameTabInfo::gameId),
                          Field("creditsWon", &GameTabInfo::creditsWon),
                          Field("leaderboards", &GameTabInfo::leaderboards)};
    }
};

struct AllGamesResponse {
    List<GameTabInfo> games;
    static constexpr auto Members() { return std::tuple{Field("games", &AllGamesResponse::games)}; }
};

// The 64-bit, optional-list reading of one game's spins. GameSpin reads the same JSON names into a
// narrower count and a plain vector, so a renamed key has to be changed in both.
struct GamesSpinsGame {
    Text gameName;
    Text gameId;
    int64_t spins = 0;
    List<GameSpinsLeaderboard> leaderboards;
    static constexpr auto Members() {
        return std::tuple{Field("gameName", &GamesSpinsGame::gameName), Field("gameId", &GamesSpinsGame::gameId),
                          Field("spins", &GamesSpinsGame::spins), Field("leaderboards", &GamesSpinsGame::leaderboards)};
    }
};

struct GamesSpinsResponse {
    List<GamesSpinsGame> games;
    static constexpr auto Members() { return std::tuple{Field("games", &GamesSpinsResponse::games)}; }
};

struct GameSpin {
    Text gameName;
    Text gameId;
    // Holds at most 2,147,483,647. Code that needs larger counts should use GamesSpinsGame.
    int32_t spins = 0;
    // Plain rather than optional, so a game with no leaderboards is just an empty loop.
    std::vector<LeaderboardRecords::Leaderboard> leaderboards;
    static constexpr auto Members() {
        return std::tuple{Field("gameName", &GameSpin::gameName), Field("gameId", &GameSpin::gameId),
                          Field("spins", &GameSpin::spins), Field("leaderboards", &GameSpin::leaderboards)};
    }
};

struct SpinsResponse {
    std::vector<GameSpin> gameSpins;
    // The member is called gameSpins in C++, while "games" is the name that GamesSpinsResponse
    // uses for the list from the same path.
    static constexpr auto Members() { return std::tuple{Field("gameSpins", &SpinsResponse::gameSpins, "games")}; }
};

} // namespace Ostrel::GameHub::LeaderboardRecords
