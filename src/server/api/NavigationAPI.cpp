/*
 * Turns the four navigation calls into requests of the shared GameService. A call names its method
 * and path, puts its input either in the query or in the body, and hands its callbacks on. What
 * comes back to the caller is whatever SendRequestAsync returned, so a reply reaches the program
 * through the callbacks, in the record type named as the second template argument.
 */
#include "server/api/NavigationAPI.h"

namespace Ostrel::GameHub {

WebRequestResultPtr GameService::NavigationAPI::GetNavigation(const std::string& hash,
                                                              SuccessCallback<NavigationResponse> onSuccess,
                                                              FailCallback onFail) {
    // The hash travels as one query pair and there is no body, which is why the request type is
    // Empty and the argument after the query is nullopt.
    return service.SendRequestAsync<Empty, NavigationResponse>(Method::GET, "/navigation/", QueryParameters{{"hash", hash}},
                                                               std::nullopt, std::move(onSuccess), std::move(onFail));
}

WebRequestResultPtr GameService::NavigationAPI::GetCustomBanner(SuccessCallback<std::vector<BannerDetails>> onSuccess,
                                                                FailCallback onFail) {
    // The reply type is the list itself, not a record holding a list, so the server's answer has
    // to be a bare JSON array.
    return service.SendRequestAsync<Empty, std::vector<BannerDetails>>(Method::GET, "/navigation/custombanners",
                                                                       std::nullopt, std::nullopt, std::move(onSuccess),
                                                                       std::move(onFail));
}

WebRequestResultPtr GameService::NavigationAPI::GetSpotlight(const std::string& hash,
                                                             SuccessCallback<std::vector<GameUnlockInfo>> onSuccess,
                                                             FailCallback onFail) {
    return service.SendRequestAsync<Empty, std::vector<GameUnlockInfo>>(Method::GET, "/spotlightgames/",
                                                                        QueryParameters{{"hash", hash}}, std::nullopt,
                                                                        std::move(onSuccess), std::move(onFail));
}

// Unlike the two lookups that take a hash, this one carries it inside the request record, so the
// caller must fill it in there.
WebRequestResultPtr GameService::NavigationAPI::UpdateFavorites(const FavoriteGamesRequest& request,
                                                                SuccessCallback<FavoriteGamesResponse> onSuccess,
                                                                FailCallback onFailure) {
    return service.SendRequestAsync<FavoriteGamesRequest, FavoriteGamesResponse>(
        Method::POST, "/favgames", std::nullopt, request, std::move(onSuccess), std::move(onFailure));
}

} // namespace Ostrel::GameHub
