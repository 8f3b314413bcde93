/*
 * Plain data holders for what the gateway sends and gets back. Each record has a static Members()
 * table, its own or inherited, that pairs a JSON name with a member pointer, so adding a field
 * takes both a member and an entry. Some entries also pass a second spelling of the name. Texts
 * are optional, so unset differs from empty; numbers and flags start at zero or false and have no
 * unset state.
 */
#pragma once
// Bodies and replies of the remote game-server gateway. Key members (ApiKey) are filled by the
// caller from its settings; nothing here holds a key.
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "framework/json/Record.h"

namespace Ostrel::GameHub::ThornaxRecords {

struct TokenRequest {
    std::optional<std::string> Hash;
    std::optional<std::string> GameId;

    static constexpr auto Members() {
        return std::tuple{Json::Field("Hash", &TokenRequest::Hash), Json::Field("GameId", &TokenRequest::GameId)};
    }
};

struct TokenResponse {
    std::optional<std::string> Status;
    // Has the same name and type as the Token member of the balance, update and cancel requests;
    // nothing here copies it across, so the caller has to.
    std::optional<std::string> Token;

    static constexpr auto Members() {
        return std::tuple{Json::Field("Status", &TokenResponse::Status), Json::Field("Token", &TokenResponse::Token)};
    }
};

// The shape that the replies of balance, balance update, cancel and spin share.
struct StatusReply {
    std::optional<std::string> Status;
    std::optional<std::string> RequestId;

    static constexpr auto Members() {
        return std::tuple{Json::Field("Status", &StatusReply::Status), Json::Field("RequestId", &StatusReply::RequestId)};
    }
};

// These four add no members and inherit Members(), whose pointers into StatusReply also work on a
// derived object. Separate types keep the success callbacks of the four calls apart at compile
// time. A reply that gains a member needs its own Members(), and since that hides the inherited
// one it must list Status and RequestId again.
struct BalanceResponse : StatusReply {};
struct UpdateBalanceResponse : StatusReply {};
struct CancelResponse : StatusReply {};
struct SpinResponse : StatusReply {};

struct BalanceRequest {
    std::optional<std::string> ApiKey;
    std::optional<std::string> Token;
    std::optional<std::string> UserId;
    std::optional<std::string> GameId;
    std::optional<std::string> RequestId;

    static constexpr auto Members() {
        using R = BalanceRequest;
        // ApiKey is the only entry here with a second spelling.
        return std::tuple{Json::Field("ApiKey", &R::ApiKey, "apikey"), Json::Field("Token", &R::Token),
                          Json::Field("UserId", &R::UserId), Json::Field("GameId", &R::GameId),
                          Json::Field("RequestId", &R::RequestId)};
    }
};

struct UpdateBalanceRequest {
    struct UpdateAction {
        std::optional<std::string> Type;
        int32_t TransactionId = 0;
        // A whole number of at most 2147483647; a fraction such as 1.5 can't be held.
        int32_t Amount = 0;
        std::optional<std::string> CurrencyCode;

        static constexpr auto Members() {
            using A = UpdateAction;
            return std::tuple{Json::Field("Type", &A::Type), Json::Field("TransactionId", &A::TransactionId),
                              Json::Field("Amount", &A::Amount), Json::Field("CurrencyCode", &A::CurrencyCode)};
        }
    };

    std::optional<std::string> ApiKey;
    std::optional<std::string> Token;
    std::optional<std::string> RequestId;
    std::optional<std::string> UserId;
    std::optional<std::string> GameId;
    std::optional<std::string> GameInstanceId;
    bool IsFinished = false;
    bool IsOffline = false;
    // Has three states: unset, an empty list, and a list with entries.
    std::optional<std::vector<UpdateAction>> actions;

    static constexpr auto Members() {
        using R = UpdateBalanceRequest;
        // Three entries pass a second spelling. For the two flags it also drops the Is prefix, so
        // it is more than a change of case.
        return std::tuple{Json::Field("ApiKey", &R::ApiKey, "apikey"),
                          Json::Field("Token", &R::Token),
                          Json::Field("RequestId", &R::RequestId),
                          Json::Field("UserId", &R::UserId),
                          Json::Field("GameId", &R::GameId),
                          Json::Field("GameInstanceId", &R::GameInstanceId),
                          Json::Field("IsFinished", &R::IsFinished, "finished"),
                          Json::Field("IsOffline", &R::IsOffline, "offline"),
                          Json::Field("actions", &R::actions)};
    }
};

struct CancelRequest {
    std::optional<std::string> ApiKey;
    std::optional<std::string> Token;
    std::optional<std::string> RequestId;
    std::optional<std::string> UserId;
    std::optional<std::string> GameId;
    // An integer here but text in UpdateBalanceRequest, so a caller that uses one instance for
    // both calls must convert, for example the text "42" to 42.
    int32_t GameInstanceId = 0;
    std::optional<std::string> Reason;

    static constexpr auto Members() {
        using R = CancelRequest;
        return std::tuple{Json::Field("ApiKey", &R::ApiKey),       Json::Field("Token", &R::Token),
                          Json::Field("RequestId", &R::RequestId), Json::Field("UserId", &R::UserId),
                          Json::Field("GameId", &R::GameId),       Json::Field("GameInstanceId", &R::GameInstanceId),
                          Json::Field("Reason", &R::Reason)};
    }
};

struct SpinRequest {
    std::optional<std::string> Hash;
    std::optional<std::string> SpinType;
    int32_t Wager = 0;
    int32_t SpinNumber = 0;
    int32_t NumSpins = 0;

    static constexpr auto Members() {
        using R = SpinRequest;
        // Only SpinNumber and NumSpins pass a second, lower-case spelling.
        return std::tuple{Json::Field("Hash", &R::Hash), Json::Field("SpinType", &R::SpinType),
                          Json::Field("Wager", &R::Wager), Json::Field("SpinNumber", &R::SpinNumber, "spinnumber"),
                          Json::Field("NumSpins", &R::NumSpins, "numspins")};
    }
};

} // namespace Ostrel::GameHub::ThornaxRecords
