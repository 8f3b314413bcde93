/*
 * Turns the catalogue filters or a single id into a query string and sends it as a GET, with the
 * answer read as a list of games or as one game.
 */
#include "server/api/GamesAPI.h"

namespace Ostrel::GameHub {

WebRequestResultPtr GameService::GamesAPI::GamesList(const GamesListRequest& request,
                                                     SuccessCallback<std::vector<GameInfo>> onSuccess,
                                                     FailCallback onFail) {
    QueryParameters query;
    // Treats an absent filter and an empty one alike. With Name "" and Provider "abc" only
    // provider=abc is added; with no filter set the query stays empty and names no restriction.
    auto add = [&query](const char* key, const std::optional<std::string>& value) {
        if (value && !value->empty()) query.emplace_back(key, *value);
    };
    add("name", request.Name);
    add("title", request.Title);
    add("provider", request.Provider);
    return service.SendRequestAsync<Empty, std::vector<GameInfo>>(Method::GET, "/games/gameslist", query, std::nullopt,
                                                                  std::move(onSuccess), std::move(onFail));
}

// Unlike the filters above, the id is put in the query even when it is empty, so the caller should
// have a real one.
WebRequestResultPtr GameService::GamesAPI::Game(const std::string& id, SuccessCallback<GameInfo> onSuccess,
                                                FailCallback onFail) {
    return service.SendRequestAsync<Empty, GameInfo>(Method::GET, "/games/game", QueryParameters{{"id", id}},
                                                     std::nullopt, std::move(onSuccess), std::move(onFail));
}

} // namespace Ostrel::GameHub
