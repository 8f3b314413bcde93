/*
 * Fetches a player's game lists together with the games, using the shared records of CoreGameInfo
 * unchanged. The one type defined here is the envelope that holds the two vectors.
 */
#pragma once
// The player's game lists and games.
#include <vector>

#include "server/core/GameService.h"
#include "server/records/CoreGameInfo.h"

namespace Ostrel::GameHub {

// The base class supplies only the record types.
class GameService::GamesInfoAPI : public CoreGameInfo {
public:
    struct GamesInfoResponse {
        // Either list may be missing independently of the other, so test both before use.
        std::optional<std::vector<CoreGameInfo::GamesLists>> GameLists;
        std::optional<std::vector<CoreGameInfo::Games>> Games;

        static constexpr auto Members() {
            return std::tuple{Json::Field("GameLists", &GamesInfoResponse::GameLists),
                              Json::Field("Games", &GamesInfoResponse::Games)};
        }
    };

    explicit GamesInfoAPI(GameService& service) : service(service) {}

    // GET "/gameInfo/" with the query hash.
    WebRequestResultPtr GamesInfo(const std::string& hash, SuccessCallback<GamesInfoResponse> onSuccess,
                                  FailCallback onFail);

private:
    // Borrowed; the service must live longer than this object.
    GameService& service;
};

} // namespace Ostrel::GameHub
