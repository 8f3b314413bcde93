/*
 * Packs the user id and the store code into a request record and posts it as the body, with the
 * reply going to the callbacks.
 */
#include "server/api/PiggyBankAPI.h"

namespace Ostrel::GameHub {

using API = GameService::PiggyBankAPI;

WebRequestResultPtr API::PiggyBankDetails(const std::string& userId, const std::string& store,
                                          SuccessCallback<PiggyBankResponse> onSuccess, FailCallback onFail) {
    // The braces fill the record by position, so this order must follow the declaration, Userid
    // and then Store.
    return service.SendRequestAsync<PiggyBankRequest, PiggyBankResponse>(Method::POST, "/piggybank", std::nullopt,
                                                                         PiggyBankRequest{userId, store},
                                                                         std::move(onSuccess), std::move(onFail));
}

} // namespace Ostrel::GameHub
