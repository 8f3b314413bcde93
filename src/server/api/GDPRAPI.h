/*
 * Reads and stores a player's consent answers through the service. One Consent record serves both
 * directions: the get reply returns a vector of them and the set request sends one. A new answer
 * is best built with the three-argument constructor, which turns a clock time into the timestamp
 * text. Both requests identify the player by the Hash in the body.
 */
#pragma once
// The player's privacy consents.
// Threads: called on the main thread; callbacks run on the main thread (see GameService.h).
#include <chrono>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/json/Record.h"
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

// Holds no consents itself; what was fetched or sent lives in the callers' records.
class GameService::GDPRAPI {
public:
    // One answer to one kind of consent, with the time it belongs to.
    struct Consent {
        // ISO 8601 text; made from a UTC instant it ends in "Z".
        std::optional<std::string> Timestamp;
        std::optional<std::string> ConsentType;
        // False in a fresh record, so an answer that was never filled in looks the same as a
        // refusal.
        bool Answer = false;

        // Declaring the other constructor removes the implicit default one; this brings it back so
        // that a consent can start empty and be filled member by member.
        Consent() = default;
        Consent(std::chrono::system_clock::time_point timestamp, std::string consentType, bool answer);

        // "2024-05-01T12:00:00Z", with fractions of a second only when there are any.
        static std::string TimestampText(std::chrono::system_clock::time_point utc);

        static constexpr auto Members() {
            return std::tuple{Json::Field("Timestamp", &Consent::Timestamp),
                              Json::Field("ConsentType", &Consent::ConsentType), Json::Field("Answer", &Consent::Answer)};
        }
    };

    // Has no filter by consent type; the hash is the only thing it can carry.
    struct GetUserConsentRequest {
        std::optional<std::string> Hash;
        static constexpr auto Members() { return std::tuple{Json::Field("Hash", &GetUserConsentRequest::Hash)}; }
    };

    struct GetUserConsentResponse {
        // An empty vector can mean no consents or no list in the reply; the record does not
        // distinguish them.
        std::vector<Consent> consents;
        static constexpr auto Members() {
            return std::tuple{Json::Field("consents", &GetUserConsentResponse::consents)};
        }
    };

    // Several answers can go in one request. Hash starts with a capital and consents does not, and
    // the keys follow that mix.
    struct SetUserConsentRequest {
        std::optional<std::string> Hash;
        std::vector<Consent> consents;
        static constexpr auto Members() {
            return std::tuple{Json::Field("Hash", &SetUserConsentRequest::Hash),
                              Json::Field("consents", &SetUserConsentRequest::consents)};
        }
    };

    // Holds only a text; the stored consents are not part of it, so a caller that wants them has
    // to call GetUserConsents.
    struct SetUserConsentResponse {
        std::optional<std::string> message;
        static constexpr auto Members() { return std::tuple{Json::Field("message", &SetUserConsentResponse::message)}; }
    };

    explicit GDPRAPI(GameService& service) : service(service) {}

    // POST "/gdpr/getUserConsents".
    WebRequestResultPtr GetUserConsents(const GetUserConsentRequest& request,
                                        SuccessCallback<GetUserConsentResponse> onSuccess, FailCallback onFailure);
    // POST "/gdpr/setUserConsents".
    WebRequestResultPtr SetUserConsents(const SetUserConsentRequest& request,
                                        SuccessCallback<SetUserConsentResponse> onSuccess, FailCallback onFailure);

private:
    // Not owned; the service must outlive this object.
    GameService& service;
};

} // namespace Ostrel::GameHub
