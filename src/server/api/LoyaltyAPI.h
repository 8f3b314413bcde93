#pragma once
// The player's VIP loyalty state and the tier list.
// Threads: called on the main thread; callbacks run on the main thread (see GameService.h).
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/json/Record.h"
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::LoyaltyAPI {
public:
    struct LoyaltyInfoRequest {
        std::optional<std::string> hash;
        static constexpr auto Members() { return std::tuple{Json::Field("hash", &LoyaltyInfoRequest::hash)}; }
    };

    struct RewardValue {
        std::optional<std::string> title;
        std::optional<std::string> value;
        static constexpr auto Members() {
            return std::tuple{Json::Field("title", &RewardValue::title), Json::Field("value", &RewardValue::value)};
        }
    };

    struct LoyaltyReward {
        std::optional<std::string> loyaltyReward; // the reward's key
        std::optional<std::string> title;
        std::optional<std::vector<RewardValue>> rewardValue;
        std::optional<std::string> icon;

        // Key, title, first value and icon, each on its own line.
        std::string ToString() const;

        static constexpr auto Members() {
            return std::tuple{Json::Field("loyaltyReward", &LoyaltyReward::loyaltyReward),
                              Json::Field("title", &LoyaltyReward::title),
                              Json::Field("rewardValue", &LoyaltyReward::rewardValue),
                              Json::Field("icon", &LoyaltyReward::icon)};
        }
    };

    struct LoyaltyResponse {
        bool loyaltyActive = false;
        int32_t points = 0;
        std::optional<std::string> loyaltyTierId;
        std::optional<std::string> loyaltyTierName;
        std::optional<std::string> loyaltyTierIcon;
        std::optional<std::vector<LoyaltyReward>> rewards;

        std::string ToString() const;

        static constexpr auto Members() {
            using R = LoyaltyResponse;
            return std::tuple{Json::Field("loyaltyActive", &R::loyaltyActive), Json::Field("points", &R::points),
                              Json::Field("loyaltyTierId", &R::loyaltyTierId),
                              Json::Field("loyaltyTierName", &R::loyaltyTierName),
                              Json::Field("loyaltyTierIcon", &R::loyaltyTierIcon), Json::Field("rewards", &R::rewards)};
        }
    };

    // Ordered by its point threshold alone; tiers with equal thresholds are equivalent.
    struct LoyaltyTier {
        std::optional<std::string> id;
        int32_t loyaltyPoints = 0;
        std::optional<std::string> name;
        std::optional<std::string> icon;
        std::optional<std::vector<LoyaltyReward>> rewards;
        bool active = false;

        std::weak_ordering operator<=>(const LoyaltyTier& other) const { return loyaltyPoints <=> other.loyaltyPoints; }

        static constexpr auto Members() {
            using R = LoyaltyTier;
            return std::tuple{Json::Field("id", &R::id),     Json::Field("loyaltyPoints", &R::loyaltyPoints),
                              Json::Field("name", &R::name), Json::Field("icon", &R::icon),
                              Json::Field("rewards", &R::rewards), Json::Field("active", &R::active)};
        }
    };

    // The reply of "/loyalty/tiers" is a JSON array of tiers.
    struct LoyaltyTiersResponse : std::vector<LoyaltyTier> {
        using std::vector<LoyaltyTier>::vector;
        // "\n" and the point threshold of each tier, in order.
        std::string ToString() const;
    };

    explicit LoyaltyAPI(GameService& service) : service(service) {}

    // POST "/loyalty/loyaltyInfo".
    WebRequestResultPtr LoyaltyInfo(const std::string& arghash, SuccessCallback<LoyaltyResponse> onSuccess,
                                    FailCallback onFail);
    // GET "/loyalty/tiers".
    WebRequestResultPtr LoyaltyTiers(SuccessCallback<LoyaltyTiersResponse> onSuccess, FailCallback onFail);

private:
    GameService& service;
};

} // namespace Ostrel::GameHub
