/*
 * Declares the one ticker call and its record, whose list form is what the success callback
 * receives.
 */
#pragma once
// News ticker items.
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::NewsAPI {
public:
    struct NewsResponse {
        // The JSON names start with a capital here, and JSON names are case-sensitive, so
        // "headline" would be a different member.
        std::optional<std::string> Headline;
        std::optional<std::string> Action;

        static constexpr auto Members() {
            return std::tuple{Json::Field("Headline", &NewsResponse::Headline),
                              Json::Field("Action", &NewsResponse::Action)};
        }
    };

    explicit NewsAPI(GameService& service) : service(service) {}

    // GET "/news/get".
    WebRequestResultPtr TickerNews(SuccessCallback<std::vector<NewsResponse>> onSuccess, FailCallback onFail);

private:
    // Borrowed; the service must outlive this object.
    GameService& service;
};

} // namespace Ostrel::GameHub
