/*
 * Sends the daily bonus request as the body of a POST without query parameters; the service gets
 * both callbacks and this code keeps no state.
 */
#include "server/api/DailyBonusAPI.h"

namespace Ostrel::GameHub {

using API = GameService::DailyBonusAPI;

WebRequestResultPtr API::DailyBonus(const DailyBonusRequest& request, SuccessCallback<DailyBonusResponse> onSuccess,
                                    FailCallback onFail) {
    return service.SendRequestAsync<DailyBonusRequest, DailyBonusResponse>(Method::POST, "/dailyBonus", std::nullopt,
                                                                           request, std::move(onSuccess), std::move(onFail));
}

} // namespace Ostrel::GameHub
