#pragma once
// The small records that many game-hub calls share.
#include <optional>
#include <string>
#include <tuple>

#include "framework/json/Record.h"

namespace Ostrel::GameHub {

// Request type of calls that send no body.
struct Empty {
    static constexpr auto Members() { return std::tuple{}; }
};

struct HashRequest {
    std::optional<std::string> Hash;
    static constexpr auto Members() { return std::tuple{Json::Field("Hash", &HashRequest::Hash)}; }
};

struct UserHashRequest {
    std::optional<std::string> userHash;
    static constexpr auto Members() { return std::tuple{Json::Field("userHash", &UserHashRequest::userHash)}; }
};

struct StatusResponse {
    std::optional<std::string> Msg;
    static constexpr auto Members() { return std::tuple{Json::Field("Msg", &StatusResponse::Msg)}; }
};

// The body of a reply whose status is neither 200 nor 204.
struct ErrorObject {
    std::string Msg = "";
    static constexpr auto Members() { return std::tuple{Json::Field("Msg", &ErrorObject::Msg)}; }
};

} // namespace Ostrel::GameHub
