/*
 * Sends a claim as a POST with the request as its body and no query parameters, and hands both
 * callbacks on to the service.
 */
#include "server/api/CampaignAPI.h"

namespace Ostrel::GameHub {

using API = GameService::CampaignAPI;

WebRequestResultPtr API::ClaimCampaign(const ClaimCampaignRequest& request,
                                       SuccessCallback<ClaimCampaignResponse> onSuccess, FailCallback onFail) {
    return service.SendRequestAsync<ClaimCampaignRequest, ClaimCampaignResponse>(
        Method::POST, "/claimCampaign", std::nullopt, request, std::move(onSuccess), std::move(onFail));
}

} // namespace Ostrel::GameHub
