#pragma once
// The rewarded-video payout. Its reply is handed over as a JSON document, whatever its shape.
// Threads: called on the main thread; callbacks run on the main thread (see GameService.h).
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "framework/json/Codec.h"
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::RewardAdAPI {
public:
    struct RewardAdRequest {
        std::optional<std::string> Hash;
        int32_t Amount = 0;
        std::optional<std::string> Name;
        static constexpr auto Members() {
            return std::tuple{Json::Field("Hash", &RewardAdRequest::Hash), Json::Field("Amount", &RewardAdRequest::Amount),
                              Json::Field("Name", &RewardAdRequest::Name)};
        }
    };

    explicit RewardAdAPI(GameService& service) : service(service) {}

    // POST "/rewards_ad_request".
    WebRequestResultPtr RewardedAdRequest(const RewardAdRequest& request, SuccessCallback<Json::Document> OnSuccess,
                                          FailCallback OnFail);

private:
    GameService& service;
};

} // namespace Ostrel::GameHub
