/*
 * Declares the layout record and the call that fetches the layouts. The call takes no player hash,
 * and its callback receives one record per layout in a vector.
 */
#pragma once
// Game layouts: named templates with the games they hold.
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::GameLayoutsAPI {
public:
    // One layout. Every member is optional, so test each before use.
    struct GameLayoutResponse {
        std::optional<std::string> Id;
        std::optional<std::string> Name;
        std::optional<std::string> Template;
        // Passed on as text; this record does not interpret it.
        std::optional<std::string> Blob;
        std::optional<std::vector<std::string>> Machines;

        static constexpr auto Members() {
            using L = GameLayoutResponse;
            // The server's key for Id is "_id", hence the third argument.
            return std::tuple{Json::Field("Id", &L::Id, "_id"), Json::Field("Name", &L::Name),
                              Json::Field("Template", &L::Template), Json::Field("Blob", &L::Blob),
                              Json::Field("Machines", &L::Machines)};
        }
    };

    explicit GameLayoutsAPI(GameService& service) : service(service) {}

    // GET "/gameLayout".
    WebRequestResultPtr GameLayout(SuccessCallback<std::vector<GameLayoutResponse>> onSuccess, FailCallback onFail);

private:
    // Borrowed; it has to remain alive while this object is in use.
    GameService& service;
};

} // namespace Ostrel::GameHub
