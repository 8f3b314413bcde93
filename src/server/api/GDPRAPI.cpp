/*
 * Sends the two consent requests and builds the timestamp text of a new consent. Both calls only
 * choose a path and the body and reply types, then leave the work to SendRequestAsync.
 */
#include "server/api/GDPRAPI.h"

#include "framework/text/InvariantFormat.h"

namespace Ostrel::GameHub {

using API = GameService::GDPRAPI;

// TimestampText can run in the initializer list because it is static and needs no finished object.
// A consent made this way has both its timestamp and its type set.
API::Consent::Consent(std::chrono::system_clock::time_point timestamp, std::string consentType, bool answer)
    : Timestamp(TimestampText(timestamp)), ConsentType(std::move(consentType)), Answer(answer) {}

// Cuts trailing zeros between the point and the zone. "12:00:00.2500000Z" becomes "12:00:00.25Z",
// and "12:00:00.0000000Z" becomes "12:00:00Z".
std::string API::Consent::TimestampText(std::chrono::system_clock::time_point utc) {
    // The round-trip form always has seven fractional digits; trailing zeros say nothing.
    std::string text = Text::InvariantFormat::RoundTrip(utc);
    auto dot = text.find('.');
    // Searched from the point onwards, so zone lies after dot and zone - 1 below cannot fall
    // before it.
    auto zone = text.find('Z', dot);
    // Text without a fraction or without a "Z" is returned unchanged.
    if (dot == std::string::npos || zone == std::string::npos) return text;
    auto last = text.find_last_not_of('0', zone - 1);
    // If only zeros follow the point, the search stops on the point itself, which is then dropped
    // too; otherwise the last non-zero digit is kept.
    auto keepUntil = last == dot ? dot : last + 1;
    return text.substr(0, keepUntil) + text.substr(zone);
}

// The session hash travels inside request, so the caller must set it there.
WebRequestResultPtr API::GetUserConsents(const GetUserConsentRequest& request,
                                         SuccessCallback<GetUserConsentResponse> onSuccess, FailCallback onFailure) {
    return service.SendRequestAsync<GetUserConsentRequest, GetUserConsentResponse>(
        Method::POST, "/gdpr/getUserConsents", std::nullopt, request, std::move(onSuccess), std::move(onFailure));
}

// Sends the consents in the order they have in the vector, with no check for repeated types.
WebRequestResultPtr API::SetUserConsents(const SetUserConsentRequest& request,
                                         SuccessCallback<SetUserConsentResponse> onSuccess, FailCallback onFailure) {
    return service.SendRequestAsync<SetUserConsentRequest, SetUserConsentResponse>(
        Method::POST, "/gdpr/setUserConsents", std::nullopt, request, std::move(onSuccess), std::move(onFailure));
}

} // namespace Ostrel::GameHub
