/*
 * Describes a campaign claim and its reply as plain records and offers the one call that exchanges
 * them. Each record lists its fields in a static Members() tuple that pairs a name with a member
 * pointer, so generic code can walk the record without knowing its type. A caller fills a
 * ClaimCampaignRequest, passes it to ClaimCampaign with two callbacks, and reads the campaign and
 * the message from the reply. The class itself keeps nothing but the reference to its service.
 */
#pragma once
// Marketing campaign claims. A claim that the server refuses answers with a message other than "ok".
// Threads: called on the main thread; callbacks run on the main thread (see GameService.h).
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/json/Record.h"
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::CampaignAPI {
public:
    struct ClaimCampaignRequest {
        std::optional<std::string> campaignId;
        std::optional<std::string> hash;
        std::optional<std::string> platform;

        // The constructor below suppresses the implicit default one, so it is asked for here; a
        // request made this way has all three fields unset, which is not the same as empty
        // strings.
        ClaimCampaignRequest() = default;
        // Inside the initializers' parentheses each name means the parameter, not the member. All
        // three arguments are strings, so a swapped order still compiles.
        ClaimCampaignRequest(std::string campaignId, std::string hash, std::string platform)
            : campaignId(std::move(campaignId)), hash(std::move(hash)), platform(std::move(platform)) {}

        // A field added to the struct stays unknown to users of this tuple until it is listed here
        // too.
        static constexpr auto Members() {
            return std::tuple{Json::Field("campaignId", &ClaimCampaignRequest::campaignId),
                              Json::Field("hash", &ClaimCampaignRequest::hash),
                              Json::Field("platform", &ClaimCampaignRequest::platform)};
        }
    };

    struct ClaimCampaignResponse {
        // Strings and the booster list can be absent. Numbers and flags cannot, so a 0 or false
        // may also mean that nothing was set.
        struct Campaign {
            std::optional<std::string> _id;
            std::optional<std::string> textId;
            int32_t numCoins = 0;
            int32_t loyaltyPoints = 0;
            std::optional<std::vector<std::string>> boosters;
            std::optional<std::string> name;
            std::optional<std::string> description;
            std::optional<std::string> picUrl;
            int32_t redeemFrequencyTimes = 0;
            std::optional<std::string> redeemFrequencyPeriod;
            std::optional<std::string> userMessage;
            std::optional<std::string> userErrorMessage;
            std::optional<std::string> sendDate;
            std::optional<std::string> createdAt;
            std::optional<std::string> expirationDate;
            bool isEmail = false;
            bool isPush = false;
            bool isFacebook = false;
            bool isActive = false;
            bool isDeleted = false;
            static constexpr auto Members() {
                using R = Campaign;
                // Follows the declaration order above, so the two lists can be compared side by
                // side when a field is added.
                return std::tuple{Json::Field("_id", &R::_id),
                                  Json::Field("textId", &R::textId),
                                  Json::Field("numCoins", &R::numCoins),
                                  Json::Field("loyaltyPoints", &R::loyaltyPoints),
                                  Json::Field("boosters", &R::boosters),
                                  Json::Field("name", &R::name),
                                  Json::Field("description", &R::description),
                                  Json::Field("picUrl", &R::picUrl),
                                  Json::Field("redeemFrequencyTimes", &R::redeemFrequencyTimes),
                                  Json::Field("redeemFrequencyPeriod", &R::redeemFrequencyPeriod),
                                  Json::Field("userMessage", &R::userMessage),
                                  Json::Field("userErrorMessage", &R::userErrorMessage),
                                  Json::Field("sendDate", &R::sendDate),
                                  Json::Field("createdAt", &R::createdAt),
                                  Json::Field("expirationDate", &R::expirationDate),
                                  Json::Field("isEmail", &R::isEmail),
                                  Json::Field("isPush", &R::isPush),
                                  Json::Field("isFacebook", &R::isFacebook),
                                  Json::Field("isActive", &R::isActive),
                                  Json::Field("isDeleted", &R::isDeleted)};
            }
        };

        // Both parts are optional, so a reply can hold a message without a campaign; test each one
        // before reading it.
        std::optional<Campaign> campaign;
        std::optional<std::string> message;
        static constexpr auto Members() {
            return std::tuple{Json::Field("campaign", &ClaimCampaignResponse::campaign, "campaign"),
                              Json::Field("message", &ClaimCampaignResponse::message)};
        }
    };

    explicit CampaignAPI(GameService& service) : service(service) {}

    // POST "/claimCampaign".
    WebRequestResultPtr ClaimCampaign(const ClaimCampaignRequest& request, SuccessCallback<ClaimCampaignResponse> onSuccess,
                                      FailCallback onFail);

private:
    // Not owned: the service must outlive this object.
    GameService& service;
};

} // namespace Ostrel::GameHub
