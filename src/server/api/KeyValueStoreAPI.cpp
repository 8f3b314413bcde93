/*
 * Sets, reads, lists and deletes the player's stored values by POST. None of these calls touches
 * UserDataDict, so whoever changes a value on the server must also update the local copy.
 */
#include "server/api/KeyValueStoreAPI.h"

namespace Ostrel::GameHub {

using API = GameService::KeyValueStoreAPI;

// UserData adds the hash to the members of KeyValue, so key, value, public flag and hash go out
// side by side in one body.
WebRequestResultPtr API::SetUserData(const UserData& userData, SuccessCallback<SetUserDataResponse> onSuccess,
                                     FailCallback onFail) {
    return service.SendRequestAsync<UserData, SetUserDataResponse>(Method::POST, "/setuserdata", std::nullopt, userData,
                                                                   std::move(onSuccess), std::move(onFail));
}

// Reads one key. The reply does not repeat the key, so a caller with several reads under way must
// remember in its callback which one it asked for.
WebRequestResultPtr API::GetUserData(const UserDataRequest& userDataReq, SuccessCallback<UserDataResponse> onSuccess,
                                     FailCallback onFail) {
    return service.SendRequestAsync<UserDataRequest, UserDataResponse>(Method::POST, "/getuserdata", std::nullopt,
                                                                       userDataReq, std::move(onSuccess),
                                                                       std::move(onFail));
}

// Takes a bare hash and wraps it in HashRequest, since no key is needed. The reply's entries do
// carry their keys.
WebRequestResultPtr API::GetAllUserData(const std::string& hash, SuccessCallback<AllUserDataResponse> onSuccess,
                                        FailCallback onFail) {
    return service.SendRequestAsync<HashRequest, AllUserDataResponse>(Method::POST, "/getalluserdata", std::nullopt,
                                                                      HashRequest{hash}, std::move(onSuccess),
                                                                      std::move(onFail));
}

// Takes the same request type as GetUserData; only the path makes it a removal, so a request
// filled for reading would delete that key here.
WebRequestResultPtr API::DeleteUserData(const UserDataRequest& userDataReq, SuccessCallback<StatusResponse> onSuccess,
                                        FailCallback onFail) {
    return service.SendRequestAsync<UserDataRequest, StatusResponse>(Method::POST, "/deleteuserdata", std::nullopt,
                                                                     userDataReq, std::move(onSuccess),
                                                                     std::move(onFail));
}

} // namespace Ostrel::GameHub
