/*
 * Declares the two bonus calls, their shared request and a reply record for either. A claim's
 * reply carries its own NextBonus, so the caller can restart its countdown from that. No state is
 * kept between the calls beyond the reference to the service.
 */
#pragma once
// The timed chip bonus.
// Threads: called on the main thread; callbacks run on the main thread (see GameService.h).
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "framework/json/Record.h"
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::SecondaryBonusAPI {
public:
    struct SecondaryRequest {
        // Written "Hash" with a capital, while the navigation and token records use "hash". The
        // names are case-sensitive in JSON, so keep the spelling of this family.
        std::optional<std::string> Hash;
        static constexpr auto Members() { return std::tuple{Json::Field("Hash", &SecondaryRequest::Hash)}; }
    };

    struct SecondaryBonusTimeResponse {
        std::optional<std::string> NextBonus;
        // The server's own time comes along with NextBonus, which allows the wait to be measured
        // between the two and not against the device's clock, which may be wrong.
        std::optional<std::string> Now;
        int32_t Hours = 0;
        int32_t Minutes = 0;
        static constexpr auto Members() {
            using R = SecondaryBonusTimeResponse;
            return std::tuple{Json::Field("NextBonus", &R::NextBonus), Json::Field("Now", &R::Now),
                              Json::Field("Hours", &R::Hours), Json::Field("Minutes", &R::Minutes)};
        }
    };

    struct ClaimSecondaryBonusResponse {
        // A number that travels as text.
        std::optional<std::string> Coins;
        // Optional like Coins, so test it before replacing a countdown that is already running.
        std::optional<std::string> NextBonus;
        static constexpr auto Members() {
            return std::tuple{Json::Field("Coins", &ClaimSecondaryBonusResponse::Coins),
                              Json::Field("NextBonus", &ClaimSecondaryBonusResponse::NextBonus)};
        }
    };

    explicit SecondaryBonusAPI(GameService& service) : service(service) {}

    // POST "/secondaryBonusTime".
    WebRequestResultPtr SecondaryBonusTime(const SecondaryRequest& request,
                                           SuccessCallback<SecondaryBonusTimeResponse> onSuccess,
                                           FailCallback onFailure);
    // POST "/claimSecondaryBonus".
    WebRequestResultPtr ClaimSecondaryBonus(const SecondaryRequest& request,
                                            SuccessCallback<ClaimSecondaryBonusResponse> onSuccess,
                                            FailCallback onFailure);

private:
    GameService& service;
};

} // namespace Ostrel::GameHub
