/*
 * Declares the token call and its two records; the method body is in ProviderTokens.cpp, next to
 * its Everi counterpart.
 */
#pragma once
// The launch token of Play'n GO games.
#include <optional>
#include <string>
#include <tuple>

#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::PlayNGoToken {
public:
    struct PlayNGoTokenRequest {
        // Declaration order matters: PlayNGoGetToken fills this record by position. Both fields
        // are strings, so swapping them would still compile and would send the game id as the
        // hash.
        std::optional<std::string> hash;
        std::optional<std::string> gameId;

        static constexpr auto Members() {
            return std::tuple{Json::Field("hash", &PlayNGoTokenRequest::hash),
                              Json::Field("gameId", &PlayNGoTokenRequest::gameId)};
        }
    };

    struct PlayNGoTokenResponse {
        // Both status and token are optional, so a success callback has to test token before
        // launching with it; the reply having been read doesn't prove that it holds one.
        std::optional<std::string> status;
        std::optional<std::string> token;

        static constexpr auto Members() {
            return std::tuple{Json::Field("status", &PlayNGoTokenResponse::status),
                              Json::Field("token", &PlayNGoTokenResponse::token)};
        }
    };

    explicit PlayNGoToken(GameService& service) : service(service) {}

    // POST "/playngo/getToken" with the extended session hash and the game's machine id.
    WebRequestResultPtr PlayNGoGetToken(const std::string& hash, const std::string& gameId,
                                        SuccessCallback<PlayNGoTokenResponse> onSuccess, FailCallback onFail);

private:
    GameService& service;
};

} // namespace Ostrel::GameHub
