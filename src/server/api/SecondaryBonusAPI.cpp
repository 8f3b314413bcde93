/*
 * Sends the two calls of the timed bonus, one that asks for the time and one that claims. Both
 * take the same request record and differ in path and reply type.
 */
#include "server/api/SecondaryBonusAPI.h"

namespace Ostrel::GameHub {

using API = GameService::SecondaryBonusAPI;

WebRequestResultPtr API::SecondaryBonusTime(const SecondaryRequest& request,
                                            SuccessCallback<SecondaryBonusTimeResponse> onSuccess,
                                            FailCallback onFailure) {
    return service.SendRequestAsync<SecondaryRequest, SecondaryBonusTimeResponse>(
        Method::POST, "/secondaryBonusTime", std::nullopt, request, std::move(onSuccess), std::move(onFailure));
}

// Independent of SecondaryBonusTime: nothing here checks that the bonus is due before asking, so
// the server's reply decides.
WebRequestResultPtr API::ClaimSecondaryBonus(const SecondaryRequest& request,
                                             SuccessCallback<ClaimSecondaryBonusResponse> onSuccess,
                                             FailCallback onFailure) {
    return service.SendRequestAsync<SecondaryRequest, ClaimSecondaryBonusResponse>(
        Method::POST, "/claimSecondaryBonus", std::nullopt, request, std::move(onSuccess), std::move(onFailure));
}

} // namespace Ostrel::GameHub
