/*
 * Sends the store's catalogue, sale and purchase requests as JSON posts. The catalogue call also
 * writes a log line, in which the user id passes through ShortenedId first. The purchase has two
 * overloads: the short one supplies the usual path and forwards to the other, which turns the
 * request into its body and sends it.
 */
#include "server/api/StoreAPI.h"

#include "platform/log/Log.h"

namespace Ostrel::GameHub {

using API = GameService::StoreAPI;

std::string API::ShortenedId(const std::string& userId) {
    // The id is kept encrypted at rest; four characters are enough to tell players apart in a log.
    constexpr std::size_t shown = 4;
    // Ids of eight characters or fewer, the empty one included, show nothing, since four of them
    // would be half or more. This also keeps the subtraction below from going under zero.
    // "12345678" gives "****" and "123456789" gives "****6789".
    if (userId.size() <= 2 * shown) return "****";
    return "****" + userId.substr(userId.size() - shown);
}

WebRequestResultPtr API::StoreList(const StoreListRequest& request, SuccessCallback<std::vector<StoreInfo>> OnSuccess,
                                   FailCallback OnFail) {
    // Runs before the request is sent, so the line appears even if the call fails. An unset store
    // gives an empty text and an unset user id gives "****".
    Platform::Log::Info("StoreList: " + request.Store.value_or("") + ". ID: " + ShortenedId(request.UserId.value_or("")));
    return service.SendRequestAsync<StoreListRequest, std::vector<StoreInfo>>(
        Method::POST, "/offers", std::nullopt, request, std::move(OnSuccess), std::move(OnFail));
}

WebRequestResultPtr API::PersistentSale(const StoreListRequest& request,
                                        SuccessCallback<PersistentSaleResponse> OnSuccess, FailCallback OnFail) {
    return service.SendRequestAsync<StoreListRequest, PersistentSaleResponse>(
        Method::POST, "/offers/persistentSale", std::nullopt, request, std::move(OnSuccess), std::move(OnFail));
}

WebRequestResultPtr API::PurchaseSuccessConfirmation(const PurchaseSuccessConfirmationRequest& request,
                                                     SuccessCallback<PurchaseResponse> OnSuccess, FailCallback OnFail) {
    return PurchaseSuccessConfirmation("/purchase", request, std::move(OnSuccess), std::move(OnFail));
}

WebRequestResultPtr API::PurchaseSuccessConfirmation(const std::string& endPoint,
                                                     const PurchaseSuccessConfirmationRequest& request,
                                                     SuccessCallback<PurchaseResponse> OnSuccess, FailCallback OnFail) {
    // Body is sent instead of the request itself, because the request holds its store answer by a
    // base pointer; ToBody() writes out the real record behind it.
    return service.SendRequestAsync<PurchaseSuccessConfirmationRequest::Body, PurchaseResponse>(
        Method::POST, endPoint, std::nullopt, request.ToBody(), std::move(OnSuccess), std::move(OnFail));
}

} // namespace Ostrel::GameHub
