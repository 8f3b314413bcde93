/*
 * Asks the service for one level's data by sending the rank as a query parameter.
 */
#include "server/api/LevelInfoAPI.h"

namespace Ostrel::GameHub {

// The rank is not range-checked; 12 is sent as the text "12".
WebRequestResultPtr GameService::LevelInfoAPI::GetLevelInfo(int32_t rank, SuccessCallback<LevelInfoResponse> onSuccess,
                                                            FailCallback onFail) {
    return service.SendRequestAsync<Empty, LevelInfoResponse>(Method::GET, "/getLevelInfo",
                                                              QueryParameters{{"rank", std::to_string(rank)}},
                                                              std::nullopt, std::move(onSuccess), std::move(onFail));
}

} // namespace Ostrel::GameHub
