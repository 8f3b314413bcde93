/*
 * Posts the three wheel calls, all with the same request record as body. Spinning and collecting
 * share a reply type, while the setup call has its own. The alias API names a different class in
 * several sources of this namespace, so they can't be merged into one translation unit.
 */
#include "server/api/SpinWheelAPI.h"

namespace Ostrel::GameHub {

using API = GameService::SpinWheelAPI;

WebRequestResultPtr API::SpinWheel(const SpinWheelRequest& request, SuccessCallback<SpinWheelResponse> onSuccess,
                                   FailCallback onFail) {
    return service.SendRequestAsync<SpinWheelRequest, SpinWheelResponse>(Method::POST, "/spinWheel", std::nullopt,
                                                                         request, std::move(onSuccess), std::move(onFail));
}

// Same request and reply types as SpinWheel, so the compiler won't notice if one is called for the
// other; the path alone sets them apart.
WebRequestResultPtr API::CollectWheel(const SpinWheelRequest& request, SuccessCallback<SpinWheelResponse> onSuccess,
                                      FailCallback onFail) {
    return service.SendRequestAsync<SpinWheelRequest, SpinWheelResponse>(Method::POST, "/collectWheel", std::nullopt,
                                                                         request, std::move(onSuccess), std::move(onFail));
}

WebRequestResultPtr API::SetupWheel(const SpinWheelRequest& request, SuccessCallback<SetupWheelResponse> onSuccess,
                                    FailCallback onFail) {
    return service.SendRequestAsync<SpinWheelRequest, SetupWheelResponse>(Method::POST, "/setupWheel", std::nullopt,
                                                                          request, std::move(onSuccess), std::move(onFail));
}

} // namespace Ostrel::GameHub
