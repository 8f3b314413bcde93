/*
 * Asks the server for a launch token for one game and hands the status and token to the success
 * callback. Callers pass two strings, and EveriTokenRequest is the body form of that pair.
 */
#pragma once
// The launch token of Everi games.
#include <optional>
#include <string>
#include <tuple>

#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::EveriToken {
public:
    // Member names are lower case at the start because they repeat the JSON keys exactly.
    struct EveriTokenRequest {
        std::optional<std::string> hash;
        std::optional<std::string> gameId;

        static constexpr auto Members() {
            return std::tuple{Json::Field("hash", &EveriTokenRequest::hash),
                              Json::Field("gameId", &EveriTokenRequest::gameId)};
        }
    };

    // Both members are optional, so check that token has a value before launching with it.
    struct EveriGetTokenResponse {
        std::optional<std::string> status;
        std::optional<std::string> token;

        static constexpr auto Members() {
            return std::tuple{Json::Field("status", &EveriGetTokenResponse::status),
                              Json::Field("token", &EveriGetTokenResponse::token)};
        }
    };

    explicit EveriToken(GameService& service) : service(service) {}

    // POST "/everi/getToken" with the extended session hash and the game's machine id.
    WebRequestResultPtr EveriGetToken(const std::string& hash, const std::string& gameId,
                                      SuccessCallback<EveriGetTokenResponse> onSuccess, FailCallback onFail);

private:
    // A borrowed reference; it must stay valid as long as this object is used.
    GameService& service;
};

} // namespace Ostrel::GameHub
