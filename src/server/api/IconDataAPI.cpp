/*
 * Downloads the icon manifest with a GET that carries no query and no body.
 */
#include "server/api/IconDataAPI.h"

namespace Ostrel::GameHub {

// No version can be passed in, so the caller picks the versions it needs from the reply.
WebRequestResultPtr GameService::IconDataAPI::GetIconData(SuccessCallback<IconDataResponse> onSuccess,
                                                          FailCallback onFail) {
    return service.SendRequestAsync<Empty, IconDataResponse>(Method::GET, "/getIconData", std::nullopt, std::nullopt,
                                                             std::move(onSuccess), std::move(onFail));
}

} // namespace Ostrel::GameHub
