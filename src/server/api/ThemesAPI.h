/*
 * Offers one themes call and the record its reply is read into, while the GameService passed in
 * does the sending.
 */
#pragma once
// The lobby theme.
#include <optional>
#include <string>
#include <tuple>

#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::ThemesAPI {
public:
    struct ThemesResponse {
        std::optional<std::string> data;
        std::optional<std::string> name;
        std::optional<std::string> title;
        std::optional<std::string> themeId;
        std::optional<std::string> startTime;
        std::optional<std::string> endTime;
        bool active = false;

        // Pairs each JSON name with its member; a new member needs an entry here to take part in
        // JSON.
        static constexpr auto Members() {
            using T = ThemesResponse;
            return std::tuple{Json::Field("data", &T::data),       Json::Field("name", &T::name),
                              Json::Field("title", &T::title),     Json::Field("themeId", &T::themeId),
                              Json::Field("startTime", &T::startTime), Json::Field("endTime", &T::endTime),
                              Json::Field("active", &T::active)};
        }
    };

    explicit ThemesAPI(GameService& service) : service(service) {}

    // GET "/themes/get".
    WebRequestResultPtr GetThemes(SuccessCallback<ThemesResponse> onSuccess, FailCallback onFail);

private:
    // Not owned, so the service must outlive this object.
    GameService& service;
};

} // namespace Ostrel::GameHub
