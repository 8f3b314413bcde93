#include "server/api/EventGameListAPI.h"

#include "framework/web/UrlEncoding.h"

namespace Ostrel::GameHub {

WebRequestResultPtr GameService::EventGameListAPI::EventGameList(const std::string& userid,
                                                                 SuccessCallback<EventGameListResponse> onSuccess,
                                                                 FailCallback onFail) {
    // Escaped so that an id holding "/", "?" or "#" cannot ask for another path or a query.
    return service.SendRequestAsync<Empty, EventGameListResponse>(
        Method::GET, "/eventGameList/" + Web::UrlEncoding::EscapePathSegment(userid), std::nullopt, std::nullopt,
        std::move(onSuccess), std::move(onFail));
}

} // namespace Ostrel::GameHub
