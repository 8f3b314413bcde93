/*
 * Fetches the game layouts with a GET that has neither query nor body.
 */
#include "server/api/GameLayoutsAPI.h"

namespace Ostrel::GameHub {

// The reply type is the vector itself, so the JSON is read as a bare list without a wrapping
// object.
WebRequestResultPtr GameService::GameLayoutsAPI::GameLayout(SuccessCallback<std::vector<GameLayoutResponse>> onSuccess,
                                                            FailCallback onFail) {
    return service.SendRequestAsync<Empty, std::vector<GameLayoutResponse>>(
        Method::GET, "/gameLayout", std::nullopt, std::nullopt, std::move(onSuccess), std::move(onFail));
}

} // namespace Ostrel::GameHub
