/*
 * Asks the server for the theme with a plain GET, moves both callbacks on to the shared service
 * and returns its handle.
 */
#include "server/api/ThemesAPI.h"

namespace Ostrel::GameHub {

WebRequestResultPtr GameService::ThemesAPI::GetThemes(SuccessCallback<ThemesResponse> onSuccess, FailCallback onFail) {
    return service.SendRequestAsync<Empty, ThemesResponse>(Method::GET, "/themes/get", std::nullopt, std::nullopt,
                                                           std::move(onSuccess), std::move(onFail));
}

} // namespace Ostrel::GameHub
