#pragma once
// The store catalogue, the persistent sale and the purchase confirmation.
// Threads: called on the main thread; callbacks run on the main thread (see GameService.h).
#include <map>
#include <string>
#include <vector>

#include "framework/json/Codec.h"
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::StoreAPI {
public:
    struct StoreListRequest;
    struct StoreInfo;
    struct PersistentSaleResponse;
    struct PurchaseSuccessConfirmationRequest;
    // The purchase confirmation's reply object, member name to value.
    using PurchaseResponse = std::map<std::string, Json::Document>;

    explicit StoreAPI(GameService& service) : service(service) {}

    // POST "/offers"; logs the store code and a shortened user id first.
    WebRequestResultPtr StoreList(const StoreListRequest& request, SuccessCallback<std::vector<StoreInfo>> OnSuccess,
                                  FailCallback OnFail);
    // POST "/offers/persistentSale".
    WebRequestResultPtr PersistentSale(const StoreListRequest& request, SuccessCallback<PersistentSaleResponse> OnSuccess,
                                       FailCallback OnFail);
    // POST "/purchase".
    WebRequestResultPtr PurchaseSuccessConfirmation(const PurchaseSuccessConfirmationRequest& request,
                                                    SuccessCallback<PurchaseResponse> OnSuccess, FailCallback OnFail);
    // POST to the given path.
    WebRequestResultPtr PurchaseSuccessConfirmation(const std::string& endPoint,
                                                    const PurchaseSuccessConfirmationRequest& request,
                                                    SuccessCallback<PurchaseResponse> OnSuccess, FailCallback OnFail);

    // The user id as the store log line shows it: never in full.
    static std::string ShortenedId(const std::string& userId);

private:
    GameService& service;
};

} // namespace Ostrel::GameHub

#include "server/api/StoreRecords.h"
