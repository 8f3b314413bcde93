#pragma once
// The game-hub server's gateway to one provider's remote game server: launch token, balance,
// balance update, cancel and spin. Every call is a POST with its request record as the body.
#include "server/api/ThornaxRecords.h"
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::ThornaxAPI {
public:
    using TokenRequest = ThornaxRecords::TokenRequest;
    using TokenResponse = ThornaxRecords::TokenResponse;
    using BalanceRequest = ThornaxRecords::BalanceRequest;
    using BalanceResponse = ThornaxRecords::BalanceResponse;
    using UpdateBalanceRequest = ThornaxRecords::UpdateBalanceRequest;
    using UpdateBalanceResponse = ThornaxRecords::UpdateBalanceResponse;
    using CancelRequest = ThornaxRecords::CancelRequest;
    using CancelResponse = ThornaxRecords::CancelResponse;
    using SpinRequest = ThornaxRecords::SpinRequest;
    using SpinResponse = ThornaxRecords::SpinResponse;

    explicit ThornaxAPI(GameService& service) : service(service) {}

    // POST "/thornax/getToken".
    WebRequestResultPtr GetToken(const TokenRequest& request, SuccessCallback<TokenResponse> onSuccess,
                                 FailCallback onFail);
    // POST "/thornax/getBalance".
    WebRequestResultPtr GetBalance(const BalanceRequest& request, SuccessCallback<BalanceResponse> onSuccess,
                                   FailCallback onFail);
    // POST "/thornax/updateBalance".
    WebRequestResultPtr UpdateBalance(const UpdateBalanceRequest& request,
                                      SuccessCallback<UpdateBalanceResponse> onSuccess, FailCallback onFail);
    // POST "/thornax/cancel".
    WebRequestResultPtr Cancel(const CancelRequest& request, SuccessCallback<CancelResponse> onSuccess,
                               FailCallback onFail);
    // POST "/thornax/spin".
    WebRequestResultPtr Spin(const SpinRequest& request, SuccessCallback<SpinResponse> onSuccess, FailCallback onFail);

private:
    GameService& service;
};

} // namespace Ostrel::GameHub
