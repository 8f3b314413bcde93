/*
 * Requests the player's game lists and games in one GET.
 */
#include "server/api/GamesInfoAPI.h"

namespace Ostrel::GameHub {

// The hash goes in the query because a GET here has no body, which the Empty type and the second
// nullopt express. The slash ending the path is part of the route.
WebRequestResultPtr GameService::GamesInfoAPI::GamesInfo(const std::string& hash,
                                                         SuccessCallback<GamesInfoResponse> onSuccess,
                                                         FailCallback onFail) {
    return service.SendRequestAsync<Empty, GamesInfoResponse>(Method::GET, "/gameInfo/", QueryParameters{{"hash", hash}},
                                                              std::nullopt, std::move(onSuccess), std::move(onFail));
}

} // namespace Ostrel::GameHub
