/*
 * Describes the daily bonus request and its nested reply as plain records and offers the one call
 * that exchanges them. The reply gathers the wheel's segments, the return bonuses and the loyalty
 * settings as optional parts, next to plain amounts. Each record names its fields in a static
 * Members() tuple, through which generic code can reach them; nested records bring their own
 * tuples.
 */
#pragma once
// The daily bonus.
// Threads: called on the main thread; callbacks run on the main thread (see GameService.h).
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/json/Record.h"
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::DailyBonusAPI {
public:
    struct DailyBonusRequest {
        std::optional<std::string> Hash;
        int32_t NumFriends = 0;
        std::optional<std::string> Type;
        // The tuple is the record's only field list for generic code, so a new member has to be
        // added here as well.
        static constexpr auto Members() {
            return std::tuple{Json::Field("Hash", &DailyBonusRequest::Hash),
                              Json::Field("NumFriends", &DailyBonusRequest::NumFriends),
                              Json::Field("Type", &DailyBonusRequest::Type)};
        }
    };

    struct WheelSetup {
        int32_t Amount = 0;
        int32_t Number = 0;
        static constexpr auto Members() {
            // The third argument gives a separate short name, "amt" or "n", beside the member's
            // own name.
            return std::tuple{Json::Field("Amount", &WheelSetup::Amount, "amt"),
                              Json::Field("Number", &WheelSetup::Number, "n")};
        }
    };

    struct ReturnBonuses {
        std::optional<std::string> Id;
        std::optional<std::string> Name;
        // An absent list and an empty one are different states; check for a value before walking
        // it.
        std::optional<std::vector<int32_t>> Bonuses;
        static constexpr auto Members() {
            return std::tuple{Json::Field("Id", &ReturnBonuses::Id, "_id"), Json::Field("Name", &ReturnBonuses::Name),
                              Json::Field("Bonuses", &ReturnBonuses::Bonuses)};
        }
    };

    // One entry of the list in LoyaltySettings, pairing a count of days with points and a flag of
    // its own.
    struct ConsDaysLoyaltyPoints {
        bool Active = false;
        int32_t ConsecutiveDays = 0;
        int32_t LoyaltyPoints = 0;
        static constexpr auto Members() {
            return std::tuple{Json::Field("Active", &ConsDaysLoyaltyPoints::Active),
                              Json::Field("ConsecutiveDays", &ConsDaysLoyaltyPoints::ConsecutiveDays),
                              Json::Field("LoyaltyPoints", &ConsDaysLoyaltyPoints::LoyaltyPoints)};
        }
    };

    struct LoyaltySettings {
        std::optional<std::string> Id;
        // Differs from its element type only in the case of the first letter, so the type needs no
        // qualifier here, unlike in DailyBonusResponse.
        std::optional<std::vector<ConsDaysLoyaltyPoints>> consDaysLoyaltyPoints;
        std::optional<std::string> Name;
        static constexpr auto Members() {
            return std::tuple{Json::Field("Id", &LoyaltySettings::Id, "_id"),
                              Json::Field("consDaysLoyaltyPoints", &LoyaltySettings::consDaysLoyaltyPoints),
                              Json::Field("Name", &LoyaltySettings::Name)};
        }
    };

    struct DailyBonusResponse {
        // These three members bear the names of their own types. The DailyBonusAPI:: prefix keeps
        // the type reachable; without it the name would change its meaning within the struct,
        // which does not compile.
        std::optional<std::vector<DailyBonusAPI::WheelSetup>> WheelSetup;
        std::optional<DailyBonusAPI::ReturnBonuses> ReturnBonuses;
        std::optional<DailyBonusAPI::LoyaltySettings> LoyaltySettings;
        // The amounts start at 0 and have no absent state, so a 0 does not tell whether the value
        // was set at all.
        int32_t SpinAmount = 0;
        int32_t SpinSlice = 0;
        int32_t ReturnBonus = 0;
        int32_t LoyaltyReturnBonus = 0;
        int32_t Total = 0;
        static constexpr auto Members() {
            using R = DailyBonusResponse;
            return std::tuple{Json::Field("WheelSetup", &R::WheelSetup),
                              Json::Field("ReturnBonuses", &R::ReturnBonuses),
                              Json::Field("LoyaltySettings", &R::LoyaltySettings),
                              Json::Field("SpinAmount", &R::SpinAmount),
                              Json::Field("SpinSlice", &R::SpinSlice),
                              Json::Field("ReturnBonus", &R::ReturnBonus),
                              Json::Field("LoyaltyReturnBonus", &R::LoyaltyReturnBonus),
                              Json::Field("Total", &R::Total)};
        }
    };

    explicit DailyBonusAPI(GameService& service) : service(service) {}

    // POST "/dailyBonus".
    WebRequestResultPtr DailyBonus(const DailyBonusRequest& request, SuccessCallback<DailyBonusResponse> onSuccess,
                                   FailCallback onFail);

private:
    // Not owned: the service must outlive this object.
    GameService& service;
};

} // namespace Ostrel::GameHub
