/*
 * Sends the two loyalty requests and formats their replies as readable text. Replies reach the
 * caller through callbacks, and the tier list passes through an adapter that changes its type on
 * the way. The ToString methods only read the records, and LoyaltyResponse builds its text from
 * that of its rewards.
 */
#include "server/api/LoyaltyAPI.h"

namespace Ostrel::GameHub {

using API = GameService::LoyaltyAPI;

std::string API::LoyaltyReward::ToString() const {
    std::string text = loyaltyReward.value_or("") + "\n" + title.value_or("") + "\n";
    // Only the first value is printed. With no values the line is left out, giving three lines
    // instead of four; a first value without text gives a blank line.
    if (rewardValue && !rewardValue->empty()) text += rewardValue->front().value.value_or("") + "\n";
    return text + icon.value_or("") + "\n";
}

std::string API::LoyaltyResponse::ToString() const {
    std::string text = "points: " + std::to_string(points) + "\nloyaltyTierId: " + loyaltyTierId.value_or("") +
                       "\nloyaltyTierName: " + loyaltyTierName.value_or("");
    if (rewards) {
        // Each reward ends with its own line break, so none is added between them. An empty list
        // still prints the label.
        text += "\nrewards: ";
        for (const auto& reward : *rewards) text += reward.ToString();
    }
    return text;
}

std::string API::LoyaltyTiersResponse::ToString() const {
    std::string text;
    // The break comes before each number: 0 and 100 give "\n0\n100", and no tiers give an empty
    // string.
    for (const auto& tier : *this) text += "\n" + std::to_string(tier.loyaltyPoints);
    return text;
}

WebRequestResultPtr API::LoyaltyInfo(const std::string& arghash, SuccessCallback<LoyaltyResponse> onSuccess,
                                     FailCallback onFail) {
    return service.SendRequestAsync<LoyaltyInfoRequest, LoyaltyResponse>(Method::POST, "/loyalty/loyaltyInfo",
                                                                         std::nullopt, LoyaltyInfoRequest{arghash},
                                                                         std::move(onSuccess), std::move(onFail));
}

WebRequestResultPtr API::LoyaltyTiers(SuccessCallback<LoyaltyTiersResponse> onSuccess, FailCallback onFail) {
    // The reply is a bare array; it is read as a list and handed over as the response type.
    SuccessCallback<std::vector<LoyaltyTier>> asResponse;
    // Without this test a missing callback would be wrapped in a callable one, which would then
    // call nothing.
    if (onSuccess)
        asResponse = [onSuccess = std::move(onSuccess)](const WebRequestResultPtr& result,
                                                        const std::optional<std::vector<LoyaltyTier>>& tiers) {
            std::optional<LoyaltyTiersResponse> response;
            // Copies the tiers in the order received, unsorted. An empty array becomes an empty
            // response, while a missing value stays missing.
            if (tiers) response.emplace(tiers->begin(), tiers->end());
            onSuccess(result, response);
        };
    return service.SendRequestAsync<Empty, std::vector<LoyaltyTier>>(Method::GET, "/loyalty/tiers", std::nullopt,
                                                                     std::nullopt, std::move(asResponse),
                                                                     std::move(onFail));
}

} // namespace Ostrel::GameHub
