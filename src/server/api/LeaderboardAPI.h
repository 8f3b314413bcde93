/*
 * Declares a stateless front to GameService: a caller picks a method, passes two callbacks and the
 * ids, and gets back a handle to the request while the parsed record goes to the success callback.
 * The record types live in LeaderboardRecords and are renamed here, so callers can reach them
 * through this class alone. The methods share nothing but the service reference and the version
 * text, and no call depends on an earlier one.
 */
#pragma once
// The leaderboard service: leaderboards by status, prize pools, rankings, a leaderboard's games,
// final results and their resolution, spin counts. Unlike the other families, each call takes
// its callbacks first; every call is a GET whose query is part of the path, and every id is
// escaped as one path segment.
#include <cstdint>
#include <string>

#include "server/api/LeaderboardRecords.h"
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

// Nested in GameService, so the outer class has to declare it before this definition. The aliases
// below create no new types: a LeaderboardAPI::PoolData is the very same type as
// LeaderboardRecords::PoolData, and either name may be used in a callback.
class GameService::LeaderboardAPI {
public:
    // Part of the path of every call in this class. Changing it moves all of them together, so the
    // record layouts must suit the new version as a whole.
    static constexpr const char* apiVersion = "v1";

    using LeaderboardsResponse = LeaderboardRecords::LeaderboardsResponse;
    using LeaderboardData = LeaderboardRecords::LeaderboardData;
    using LeaderboardConfiguration = LeaderboardRecords::LeaderboardConfiguration;
    using PodiumConfiguration = LeaderboardRecords::PodiumConfiguration;
    using PoolConfiguration = LeaderboardRecords::PoolConfiguration;
    using PoolPercentage = LeaderboardRecords::PoolPercentage;
    using TournamentPoolsResponse = LeaderboardRecords::TournamentPoolsResponse;
    using TournamentPoolsObject = LeaderboardRecords::TournamentPoolsObject;
    using PoolData = LeaderboardRecords::PoolData;
    using LeaderboardUserResponse = LeaderboardRecords::LeaderboardUserResponse;
    using LeaderboardResults = LeaderboardRecords::LeaderboardResults;
    using UserRankingEntry = LeaderboardRecords::UserRankingEntry;
    using UserReward = LeaderboardRecords::UserReward;
    using GamesResponse = LeaderboardRecords::GamesResponse;
    using GameResultsGames = LeaderboardRecords::GameResultsGames;
    using UserGamesResponse = LeaderboardRecords::UserGamesResponse;
    using GameResultsUser = LeaderboardRecords::GameResultsUser;
    using Games = LeaderboardRecords::Games;
    using LeaderboardFinalResults = LeaderboardRecords::LeaderboardFinalResults;
    using LeaderboardResult = LeaderboardRecords::LeaderboardResult;
    using ResolveResult = LeaderboardRecords::ResolveResult;
    using AllGamesResponse = LeaderboardRecords::AllGamesResponse;
    using GameTabInfo = LeaderboardRecords::GameTabInfo;
    using GamesTabLeaderboardInfo = LeaderboardRecords::GamesTabLeaderboardInfo;
    using GamesSpinsResponse = LeaderboardRecords::GamesSpinsResponse;
    using GamesSpinsGame = LeaderboardRecords::GamesSpinsGame;
    using GameSpinsLeaderboard = LeaderboardRecords::GameSpinsLeaderboard;
    using SpinsResponse = LeaderboardRecords::SpinsResponse;
    using GameSpin = LeaderboardRecords::GameSpin;
    using Leaderboard = LeaderboardRecords::Leaderboard;

    // Stores a reference and does no other work, so the service must outlive this object. Being
    // explicit, it keeps a GameService from turning silently into a LeaderboardAPI.
    explicit LeaderboardAPI(GameService& service) : service(service) {}

    // "/lboards/v1/leaderboards?status=" + active, expired, upcoming or all three.
    WebRequestResultPtr ActiveLeaderboards(SuccessCallback<LeaderboardsResponse> onSuccess, FailCallback onFail);
    // Differs from ActiveLeaderboards only in the status it asks for; the reply type is the same,
    // so one callback can handle either.
    WebRequestResultPtr ExpiredLeaderboards(SuccessCallback<LeaderboardsResponse> onSuccess, FailCallback onFail);
    // Sends the status "upcoming", again with the shared reply type.
    WebRequestResultPtr UpcomingLeaderboards(SuccessCallback<LeaderboardsResponse> onSuccess, FailCallback onFail);
    // Asks for the three states in one request with "active,expired,upcoming", which spares the
    // caller from joining three replies that may arrive in any order.
    WebRequestResultPtr AllLeaderboards(SuccessCallback<LeaderboardsResponse> onSuccess, FailCallback onFail);
    // "/lboards/v1/pool_stats".
    WebRequestResultPtr TournamentPools(SuccessCallback<TournamentPoolsResponse> onSuccess, FailCallback onFail);
    // "/lboards/v1/leaderboard/<boardId>/userid/<userId>?topN=&beforeN=&afterN=".
    WebRequestResultPtr UserLeaderboardResults(SuccessCallback<LeaderboardUserResponse> onSuccess, FailCallback onFail,
                                               const std::string& userId, const std::string& boardId, int32_t topN,
                                               int32_t beforeN, int32_t afterN);
    // As above with 6, 2, 2, or 0, 0, 0 when ignoreQuery is true (the query is still sent).
    WebRequestResultPtr UserLeaderboardResults(SuccessCallback<LeaderboardUserResponse> onSuccess, FailCallback onFail,
                                               const std::string& userId, const std::string& boardId,
                                               bool ignoreQuery);
    // "/lboards/v1/leaderboard/<boardId>/games".
    WebRequestResultPtr GetGamesOnLeaderboard(SuccessCallback<GamesResponse> onSuccess, FailCallback onFail,
                                              const std::string& boardId);
    // "/lboards/v1/leaderboard/<boardId>/userid/<userId>/games".
    WebRequestResultPtr GetUserPositionAndGames(SuccessCallback<UserGamesResponse> onSuccess, FailCallback onFail,
                                                const std::string& boardId, const std::string& userId);
    // "/lboards/v1/results/<userId>".
    WebRequestResultPtr GetFinalResults(SuccessCallback<LeaderboardFinalResults> onSuccess, FailCallback onFail,
                                        const std::string& userId);
    // "/lboards/v1/results/<userId>/resolve/<boardId>".
    WebRequestResultPtr ResolveFinalResults(SuccessCallback<ResolveResult> onSuccess, FailCallback onFail,
                                            const std::string& userId, const std::string& boardId);
    // "/lboards/v1/games".
    WebRequestResultPtr GetAllGames(SuccessCallback<AllGamesResponse> onSuccess, FailCallback onFail);
    // "/lboards/v1/leaderboard/<boardid>/biggestwins/<userid>?topN=6&beforeN=2&afterN=2".
    WebRequestResultPtr GetBiggestWins(SuccessCallback<LeaderboardUserResponse> onSuccess, FailCallback onFail,
                                       const std::string& boardid, const std::string& userid);
    // "/lboards/v1/games_spins", read in two shapes.
    WebRequestResultPtr GetGamesSpins(SuccessCallback<GamesSpinsResponse> onSuccess, FailCallback onFail);
    // Delivers spins as 32-bit counts and its lists as plain vectors, which can be walked without
    // a check. GetGamesSpins delivers 64-bit counts and optional lists, which must be tested
    // first.
    WebRequestResultPtr GetSpinCount(SuccessCallback<SpinsResponse> onSuccess, FailCallback onFail);

private:
    // Defined in the source file, not here, so it can be instantiated only there. A new method
    // that calls it must also have its body in that file, below the template's definition; an
    // inline body in this header would leave other sources without a definition to link.
    template <class Reply>
    WebRequestResultPtr Get(const std::string& path, SuccessCallback<Reply> onSuccess, FailCallback onFail);

    // Not owned. As a reference it cannot be reseated, which also means that one LeaderboardAPI
    // cannot be assigned to another.
    GameService& service;
};

} // namespace Ostrel::GameHub
