/*
 * Holds the token requests of two game providers, whose classes are declared in separate headers.
 * Both take the session hash and a game id, post them as a JSON body and differ only in path and
 * record types.
 */
#include "server/api/EveriToken.h"
#include "server/api/PlayNGoToken.h"

namespace Ostrel::GameHub {

WebRequestResultPtr GameService::EveriToken::EveriGetToken(const std::string& hash, const std::string& gameId,
                                                           SuccessCallback<EveriGetTokenResponse> onSuccess,
                                                           FailCallback onFail) {
    return service.SendRequestAsync<EveriTokenRequest, EveriGetTokenResponse>(
        Method::POST, "/everi/getToken", std::nullopt, EveriTokenRequest{hash, gameId}, std::move(onSuccess),
        std::move(onFail));
}

WebRequestResultPtr GameService::PlayNGoToken::PlayNGoGetToken(const std::string& hash, const std::string& gameId,
                                                               SuccessCallback<PlayNGoTokenResponse> onSuccess,
                                                               FailCallback onFail) {
    // The record is built as a temporary from the two arguments, in the order hash, gameId. The
    // query stays empty, so the hash doesn't appear in the URL.
    return service.SendRequestAsync<PlayNGoTokenRequest, PlayNGoTokenResponse>(
        Method::POST, "/playngo/getToken", std::nullopt, PlayNGoTokenRequest{hash, gameId}, std::move(onSuccess),
        std::move(onFail));
}

} // namespace Ostrel::GameHub
