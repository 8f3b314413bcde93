#pragma once
// The player's key-value store on the server, and the process-wide local copy of it.
// Threads: called on the main thread; callbacks run on the main thread (see GameService.h).
// UserDataDict is touched on the main thread only.
#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/json/Record.h"
#include "server/core/GameService.h"

namespace Ostrel::GameHub {

class GameService::KeyValueStoreAPI {
public:
    static constexpr const char* DAILY_VIDEOS_WATCHED = "settings.rewardsToday";

    struct KeyValue {
        std::optional<std::string> Key;
        std::optional<std::string> Value;
        bool Public = false;
        static constexpr auto Members() {
            return std::tuple{Json::Field("Key", &KeyValue::Key), Json::Field("Value", &KeyValue::Value),
                              Json::Field("Public", &KeyValue::Public)};
        }
    };

    struct UserData : KeyValue {
        std::optional<std::string> Hash;
        static constexpr auto Members() {
            return std::tuple_cat(KeyValue::Members(), std::tuple{Json::Field("Hash", &UserData::Hash)});
        }
    };

    struct UserDataRequest {
        std::optional<std::string> Hash;
        std::optional<std::string> Key;
        static constexpr auto Members() {
            return std::tuple{Json::Field("Hash", &UserDataRequest::Hash), Json::Field("Key", &UserDataRequest::Key)};
        }
    };

    struct UserDataResponse {
        std::optional<std::string> Msg;
        std::optional<std::string> Value;
        bool Public = false;
        static constexpr auto Members() {
            return std::tuple{Json::Field("Msg", &UserDataResponse::Msg), Json::Field("Value", &UserDataResponse::Value),
                              Json::Field("Public", &UserDataResponse::Public)};
        }
    };

    struct SetUserDataResponse {
        std::optional<std::string> Msg;
        static constexpr auto Members() { return std::tuple{Json::Field("Msg", &SetUserDataResponse::Msg)}; }
    };

    struct AllUserDataResponse {
        std::optional<std::string> Msg;
        std::optional<std::vector<KeyValue>> Values;
        static constexpr auto Members() {
            return std::tuple{Json::Field("Msg", &AllUserDataResponse::Msg),
                              Json::Field("Values", &AllUserDataResponse::Values)};
        }
    };

    // The local copy of the player's values, by key; filled and written by the application
    // object, read directly by features. The family never clears it.
    static inline std::map<std::string, std::string> UserDataDict;

    explicit KeyValueStoreAPI(GameService& service) : service(service) {}

    // POST "/setuserdata".
    WebRequestResultPtr SetUserData(const UserData& userData, SuccessCallback<SetUserDataResponse> onSuccess,
                                    FailCallback onFail);
    // POST "/getuserdata".
    WebRequestResultPtr GetUserData(const UserDataRequest& userDataReq, SuccessCallback<UserDataResponse> onSuccess,
                                    FailCallback onFail);
    // POST "/getalluserdata" with the session hash.
    WebRequestResultPtr GetAllUserData(const std::string& hash, SuccessCallback<AllUserDataResponse> onSuccess,
                                       FailCallback onFail);
    // POST "/deleteuserdata".
    WebRequestResultPtr DeleteUserData(const UserDataRequest& userDataReq, SuccessCallback<StatusResponse> onSuccess,
                                       FailCallback onFail);

private:
    GameService& service;
};

} // namespace Ostrel::GameHub
