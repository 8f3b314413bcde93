/*
 * Reads, advances and claims the daily challenge through four POST calls under "/challengemodule".
 * Each call passes its callbacks straight to the service and stores nothing, so the calls share no
 * state here, and the order in which they are made is up to the caller.
 */
#include "server/api/DailyChallengeAPI.h"

namespace Ostrel::GameHub {

using API = GameService::DailyChallengeAPI;

WebRequestResultPtr API::GetDailyChallenge(const std::string& hash, SuccessCallback<DailyChallengeResponse> onSuccess,
                                           FailCallback onFail) {
    // The user's hash goes into the request body, not into the query, which stays unset.
    return service.SendRequestAsync<UserHashRequest, DailyChallengeResponse>(
        Method::POST, "/challengemodule/getChallenge", std::nullopt, UserHashRequest{hash}, std::move(onSuccess),
        std::move(onFail));
}

WebRequestResultPtr API::GetDailyChallengeProgress(const std::string& hash,
                                                   SuccessCallback<DailyChallengeProgressResponse> onSuccess,
                                                   FailCallback onFail) {
    return service.SendRequestAsync<UserHashRequest, DailyChallengeProgressResponse>(
        Method::POST, "/challengemodule/challengeProgress", std::nullopt, UserHashRequest{hash}, std::move(onSuccess),
        std::move(onFail));
}

// Answers with the same progress record as GetDailyChallengeProgress, so one handler can serve
// both. Unlike the other calls it takes a whole request record, which the caller fills in
// beforehand.
WebRequestResultPtr API::DailyChallengeEvent(const DailyChallengeEventRequest& request,
                                             SuccessCallback<DailyChallengeProgressResponse> onSuccess,
                                             FailCallback onFail) {
    return service.SendRequestAsync<DailyChallengeEventRequest, DailyChallengeProgressResponse>(
        Method::POST, "/challengemodule/challengeEvent", std::nullopt, request, std::move(onSuccess), std::move(onFail));
}

// The reply is read as a plain string rather than a record, so it brings no updated progress
// record with it.
WebRequestResultPtr API::ClaimDailyChallenge(const std::string& hash, SuccessCallback<std::string> onSuccess,
                                             FailCallback onFail) {
    return service.SendRequestAsync<UserHashRequest, std::string>(Method::POST, "/challengemodule/claimChallengeReward",
                                                                  std::nullopt, UserHashRequest{hash},
                                                                  std::move(onSuccess), std::move(onFail));
}

} // namespace Ostrel::GameHub
