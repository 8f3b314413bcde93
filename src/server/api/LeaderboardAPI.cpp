/*
 * Turns each leaderboard question into a path and passes it to one private template, Get, which
 * sends it through GameService. A path starts with Base(), takes ids through Segment() and, for
 * the ranking calls, ends with RankingQuery(). The type of the success callback decides how the
 * reply is read, so two methods may share a path and still deliver different records. No state is
 * kept between calls; both callbacks are moved onward with the request.
 */
#include "server/api/LeaderboardAPI.h"

#include "framework/web/UrlEncoding.h"

namespace Ostrel::GameHub {

namespace {

// An id as one path segment: "/", "?", "#" or ".." in it cannot change the path or the query.
std::string Segment(const std::string& id) { return Web::UrlEncoding::EscapePathSegment(id); }

// Gives "/lboards/v1" with no slash at the end, so whatever is appended must begin with its own
// "/".
std::string Base() { return std::string("/lboards/") + GameService::LeaderboardAPI::apiVersion; }

// Starts with "?", so it must be the last piece of a path and the path before it must have no
// query yet. The numbers are not range-checked: 6, 2, 2 gives "?topN=6&beforeN=2&afterN=2", and a
// negative value would be written with its minus sign.
std::string RankingQuery(int32_t topN, int32_t beforeN, int32_t afterN) {
    return "?topN=" + std::to_string(topN) + "&beforeN=" + std::to_string(beforeN) + "&afterN=" +
           std::to_string(afterN);
}

} // namespace

// Reply is deduced from the callback's type, which is why no caller names it. Empty stands in as
// the request type because no body is sent. The path must arrive complete, with ids already
// escaped, since nothing is added or escaped at this step.
template <class Reply>
WebRequestResultPtr GameService::LeaderboardAPI::Get(const std::string& path, SuccessCallback<Reply> onSuccess,
                                                     FailCallback onFail) {
    // No parameter map, so the query inside the path travels as it is.
    return service.SendRequestAsync<Empty, Reply>(Method::GET, path, std::nullopt, std::nullopt, std::move(onSuccess),
                                                  std::move(onFail));
}

WebRequestResultPtr GameService::LeaderboardAPI::ActiveLeaderboards(SuccessCallback<LeaderboardsResponse> onSuccess,
                                                                    FailCallback onFail) {
    return Get(Base() + "/leaderboards?status=" + "active", std::move(onSuccess), std::move(onFail));
}

WebRequestResultPtr GameService::LeaderboardAPI::ExpiredLeaderboards(SuccessCallback<LeaderboardsResponse> onSuccess,
                                                                     FailCallback onFail) {
    return Get(Base() + "/leaderboards?status=" + "expired", std::move(onSuccess), std::move(onFail));
}

WebRequestResultPtr GameService::LeaderboardAPI::UpcomingLeaderboards(SuccessCallback<LeaderboardsResponse> onSuccess,
                                                                      FailCallback onFail) {
    return Get(Base() + "/leaderboards?status=" + "upcoming", std::move(onSuccess), std::move(onFail));
}

WebRequestResultPtr GameService::LeaderboardAPI::AllLeaderboards(SuccessCallback<LeaderboardsResponse> onSuccess,
                                                                 FailCallback onFail) {
    // One request covers the three states. The commas are part of the single status value, so the
    // reply is one mixed list and each entry's own status field tells them apart.
    return Get(Base() + "/leaderboards?status=" + "active,expired,upcoming", std::move(onSuccess), std::move(onFail));
}

WebRequestResultPtr GameService::LeaderboardAPI::TournamentPools(SuccessCallback<TournamentPoolsResponse> onSuccess,
                                                                 FailCallback onFail) {
    return Get(Base() + "/pool_stats", std::move(onSuccess), std::move(onFail));
}

// The arguments take the user before the board, while the path puts the board first. Both are
// strings, so swapped arguments would compile and ask for the wrong ranking.
WebRequestResultPtr GameService::LeaderboardAPI::UserLeaderboardResults(
    SuccessCallback<LeaderboardUserResponse> onSuccess, FailCallback onFail, const std::string& userId,
    const std::string& boardId, int32_t topN, int32_t beforeN, int32_t afterN) {
    return Get(Base() + "/leaderboard/" + Segment(boardId) + "/userid/" + Segment(userId) +
                   RankingQuery(topN, beforeN, afterN),
               std::move(onSuccess), std::move(onFail));
}

// Chosen over the overload above by argument count: one bool in place of three numbers.
WebRequestResultPtr GameService::LeaderboardAPI::UserLeaderboardResults(
    SuccessCallback<LeaderboardUserResponse> onSuccess, FailCallback onFail, const std::string& userId,
    const std::string& boardId, bool ignoreQuery) {
    // The callbacks are moved in both branches, but this one returns at once, so they are never
    // moved twice.
    if (ignoreQuery) return UserLeaderboardResults(std::move(onSuccess), std::move(onFail), userId, boardId, 0, 0, 0);
    return UserLeaderboardResults(std::move(onSuccess), std::move(onFail), userId, boardId, 6, 2, 2);
}

WebRequestResultPtr GameService::LeaderboardAPI::GetGamesOnLeaderboard(SuccessCallback<GamesResponse> onSuccess,
                                                                       FailCallback onFail,
                                                                       const std::string& boardId) {
    return Get(Base() + "/leaderboard/" + Segment(boardId) + "/games", std::move(onSuccess), std::move(onFail));
}

// Here the board comes before the user, the reverse of UserLeaderboardResults; check the order
// when changing a call from one to the other.
WebRequestResultPtr GameService::LeaderboardAPI::GetUserPositionAndGames(SuccessCallback<UserGamesResponse> onSuccess,
                                                                         FailCallback onFail,
                                                                         const std::string& boardId,
                                                                         const std::string& userId) {
    return Get(Base() + "/leaderboard/" + Segment(boardId) + "/userid/" + Segment(userId) + "/games",
               std::move(onSuccess), std::move(onFail));
}

WebRequestResultPtr GameService::LeaderboardAPI::GetFinalResults(SuccessCallback<LeaderboardFinalResults> onSuccess,
                                                                 FailCallback onFail, const std::string& userId) {
    return Get(Base() + "/results/" + Segment(userId), std::move(onSuccess), std::move(onFail));
}

// ResolveResult carries only a status and an error, so rankings and rewards have to come from
// GetFinalResults. The path names the user first and the board after "resolve".
WebRequestResultPtr GameService::LeaderboardAPI::ResolveFinalResults(SuccessCallback<ResolveResult> onSuccess,
                                                                     FailCallback onFail, const std::string& userId,
                                                                     const std::string& boardId) {
    return Get(Base() + "/results/" + Segment(userId) + "/resolve/" + Segment(boardId), std::move(onSuccess),
               std::move(onFail));
}

WebRequestResultPtr GameService::LeaderboardAPI::GetAllGames(SuccessCallback<AllGamesResponse> onSuccess,
                                                             FailCallback onFail) {
    return Get(Base() + "/games", std::move(onSuccess), std::move(onFail));
}

// Shares its reply type with UserLeaderboardResults, so the same reading code can serve both. The
// window is fixed at 6, 2, 2 and callers cannot change it.
WebRequestResultPtr GameService::LeaderboardAPI::GetBiggestWins(SuccessCallback<LeaderboardUserResponse> onSuccess,
                                                                FailCallback onFail, const std::string& boardid,
                                                                const std::string& userid) {
    return Get(Base() + "/leaderboard/" + Segment(boardid) + "/biggestwins/" + Segment(userid) + RankingQuery(6, 2, 2),
               std::move(onSuccess), std::move(onFail));
}

WebRequestResultPtr GameService::LeaderboardAPI::GetGamesSpins(SuccessCallback<GamesSpinsResponse> onSuccess,
                                                               FailCallback onFail) {
    return Get(Base() + "/games_spins", std::move(onSuccess), std::move(onFail));
}

// Requests the same path as GetGamesSpins; only the callback's type differs. A change to this path
// therefore belongs in both methods.
WebRequestResultPtr GameService::LeaderboardAPI::GetSpinCount(SuccessCallback<SpinsResponse> onSuccess,
                                                              FailCallback onFail) {
    return Get(Base() + "/games_spins", std::move(onSuccess), std::move(onFail));
}

} // namespace Ostrel::GameHub
