/*
 * Posts the payout request with the caller's record as its body. Asking for Json::Document as the
 * reply type leaves it to the success callback to look into the answer.
 */
#include "server/api/RewardAdAPI.h"

namespace Ostrel::GameHub {

using API = GameService::RewardAdAPI;

WebRequestResultPtr API::RewardedAdRequest(const RewardAdRequest& request, SuccessCallback<Json::Document> OnSuccess,
                                           FailCallback OnFail) {
    return service.SendRequestAsync<RewardAdRequest, Json::Document>(Method::POST, "/rewards_ad_request", std::nullopt,
                                                                     request, std::move(OnSuccess), std::move(OnFail));
}

} // namespace Ostrel::GameHub
