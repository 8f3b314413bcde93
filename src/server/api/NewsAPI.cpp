/*
 * Fetches the ticker items with a single GET that has neither query nor body, and passes the
 * result on through the callbacks.
 */
#include "server/api/NewsAPI.h"

namespace Ostrel::GameHub {

WebRequestResultPtr GameService::NewsAPI::TickerNews(SuccessCallback<std::vector<NewsResponse>> onSuccess,
                                                     FailCallback onFail) {
    // The first nullopt is the query, the second the body.
    return service.SendRequestAsync<Empty, std::vector<NewsResponse>>(Method::GET, "/news/get", std::nullopt,
                                                                      std::nullopt, std::move(onSuccess),
                                                                      std::move(onFail));
}

} // namespace Ostrel::GameHub
