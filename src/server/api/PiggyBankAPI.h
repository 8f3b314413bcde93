/*
 * Declares the vault call together with its request and reply records. The caller passes two
 * strings and never builds the request itself. Because a refusal also counts as success, the
 * success callback has two outcomes to sort out before it uses the figures.
 */
#pragma once
// The vault's details. Business failures arrive as ErrorCode and ErrorMsg of a successful reply.
// Threads: called on the main thread; callbacks run on the main thread (see GameService.h).
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>

#include "framework/json/Record.h"
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::PiggyBankAPI {
public:
    struct PiggyBankRequest {
        // Spelled with a small i, unlike the "UserId" of the store records. JSON names are
        // case-sensitive, so the two aren't interchangeable.
        std::optional<std::string> Userid;
        std::optional<std::string> Store;
        static constexpr auto Members() {
            return std::tuple{Json::Field("Userid", &PiggyBankRequest::Userid), Json::Field("Store", &PiggyBankRequest::Store)};
        }
    };

    struct PiggyBankResponse {
        bool Eligible = false;
        int32_t MinimumLevel = 0;
        int32_t MaximumCredits = 0;
        int32_t PiggyBankBalance = 0;
        std::optional<std::string> Name;
        std::optional<std::string> Cohort;
        int32_t TierRank = 0;
        std::optional<std::string> Sku;
        // A binary float, so 4.99 is held as about 4.9899998. Round it for display and don't
        // compare it for equality.
        float Price = 0;
        bool Sale = false;
        // Check this before the other members: on a refusal they may still hold their starting
        // values, and a balance of 0 or Eligible as false would then look like a real answer.
        int32_t ErrorCode = 0;
        std::optional<std::string> ErrorMsg;
        static constexpr auto Members() {
            using R = PiggyBankResponse;
            return std::tuple{Json::Field("Eligible", &R::Eligible),
                              Json::Field("MinimumLevel", &R::MinimumLevel),
                              Json::Field("MaximumCredits", &R::MaximumCredits),
                              Json::Field("PiggyBankBalance", &R::PiggyBankBalance),
                              Json::Field("Name", &R::Name),
                              Json::Field("Cohort", &R::Cohort),
                              Json::Field("TierRank", &R::TierRank),
                              Json::Field("Sku", &R::Sku),
                              Json::Field("Price", &R::Price),
                              Json::Field("Sale", &R::Sale),
                              Json::Field("ErrorCode", &R::ErrorCode),
                              Json::Field("ErrorMsg", &R::ErrorMsg)};
        }
    };

    explicit PiggyBankAPI(GameService& service) : service(service) {}

    // POST "/piggybank".
    WebRequestResultPtr PiggyBankDetails(const std::string& userId, const std::string& store,
                                         SuccessCallback<PiggyBankResponse> onSuccess, FailCallback onFail);

private:
    GameService& service;
};

} // namespace Ostrel::GameHub
