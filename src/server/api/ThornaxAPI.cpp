/*
 * Turns the five gateway calls into POST requests. Each public method only picks its path and
 * hands the request record and callbacks to one shared helper, which passes them to the
 * GameService held by reference. No query parameters are sent and no order between the calls is
 * enforced, so a caller that needs a token must fetch it first.
 */
#include "server/api/ThornaxAPI.h"

namespace Ostrel::GameHub {

namespace {

// Both types are deduced from the request and the success callback, so the reply that is parsed
// can't differ from the one the callback takes. Method needs its class name here because a free
// function is outside GameService.
template <class Request, class Reply>
WebRequestResultPtr Post(GameService& service, const char* path, const Request& request,
                         SuccessCallback<Reply> onSuccess, FailCallback onFail) {
    return service.SendRequestAsync<Request, Reply>(GameService::Method::POST, path, std::nullopt, request,
                                                    std::move(onSuccess), std::move(onFail));
}

} // namespace

WebRequestResultPtr GameService::ThornaxAPI::GetToken(const TokenRequest& request,
                                                      SuccessCallback<TokenResponse> onSuccess, FailCallback onFail) {
    return Post(service, "/thornax/getToken", request, std::move(onSuccess), std::move(onFail));
}

WebRequestResultPtr GameService::ThornaxAPI::GetBalance(const BalanceRequest& request,
                                                        SuccessCallback<BalanceResponse> onSuccess,
                                                        FailCallback onFail) {
    return Post(service, "/thornax/getBalance", request, std::move(onSuccess), std::move(onFail));
}

WebRequestResultPtr GameService::ThornaxAPI::UpdateBalance(const UpdateBalanceRequest& request,
                                                           SuccessCallback<UpdateBalanceResponse> onSuccess,
                                                           FailCallback onFail) {
    return Post(service, "/thornax/updateBalance", request, std::move(onSuccess), std::move(onFail));
}

WebRequestResultPtr GameService::ThornaxAPI::Cancel(const CancelRequest& request,
                                                    SuccessCallback<CancelResponse> onSuccess, FailCallback onFail) {
    return Post(service, "/thornax/cancel", request, std::move(onSuccess), std::move(onFail));
}

WebRequestResultPtr GameService::ThornaxAPI::Spin(const SpinRequest& request, SuccessCallback<SpinResponse> onSuccess,
                                                  FailCallback onFail) {
    // The spin body carries a Hash but no ApiKey or Token, unlike the balance, update and cancel
    // bodies.
    return Post(service, "/thornax/spin", request, std::move(onSuccess), std::move(onFail));
}

} // namespace Ostrel::GameHub
