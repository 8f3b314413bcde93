#pragma once
// Data of one experience level. Every member is text on the wire, numbers included; readers
// convert what they need.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::LevelInfoAPI {
public:
    struct LevelInfoResponse {
        std::optional<std::string> Id;
        std::optional<std::string> Rank;
        std::optional<std::string> Title;
        std::optional<std::string> MinXp;
        std::optional<std::string> LevelUpCoins;
        std::optional<std::string> LevelUpLoyaltyPoints;
        std::optional<std::string> IsDeleted;

        static constexpr auto Members() {
            using L = LevelInfoResponse;
            return std::tuple{Json::Field("Id", &L::Id, "_id"),
                              Json::Field("Rank", &L::Rank),
                              Json::Field("Title", &L::Title),
                              Json::Field("MinXp", &L::MinXp),
                              Json::Field("LevelUpCoins", &L::LevelUpCoins),
                              Json::Field("LevelUpLoyaltyPoints", &L::LevelUpLoyaltyPoints),
                              Json::Field("IsDeleted", &L::IsDeleted)};
        }
    };

    explicit LevelInfoAPI(GameService& service) : service(service) {}

    // GET "/getLevelInfo" with the query rank in decimal.
    WebRequestResultPtr GetLevelInfo(int32_t rank, SuccessCallback<LevelInfoResponse> onSuccess, FailCallback onFail);

private:
    GameService& service;
};

} // namespace Ostrel::GameHub
