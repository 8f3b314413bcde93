#pragma once
// How a record declares its members, once, for both writing and reading:
//
//   struct PurchaseRequest {
//       std::string PackageId;
//       std::optional<std::string> Hash;
//       std::string Id;
//       static constexpr auto Members() {
//           return std::tuple{Json::Field("PackageId", &PurchaseRequest::PackageId),
//                             Json::Field("Hash", &PurchaseRequest::Hash),
//                             Json::Field("Id", &PurchaseRequest::Id, "_id")};
//       }
//   };
//
// A member travels under the camel-case form of its name unless it has a fixed wire name.
#include "framework/json/CamelCase.h"

#include <string>
#include <string_view>

namespace Ostrel::Json {

template <class R, class T>
struct MemberInfo {
    using RecordType = R;
    using ValueType = T;

    std::string_view name;
    T R::*pointer;
    std::string_view fixedWireName; // empty: the camel-case form of name

    std::string WireName() const {
        return fixedWireName.empty() ? ToCamelCase(name) : std::string(fixedWireName);
    }
};

template <class R, class T>
constexpr MemberInfo<R, T> Field(std::string_view name, T R::*pointer) {
    return {name, pointer, {}};
}

template <class R, class T>
constexpr MemberInfo<R, T> Field(std::string_view name, T R::*pointer,
                                 std::string_view fixedWireName) {
    return {name, pointer, fixedWireName};
}

template <class T>
concept JsonRecord = requires { T::Members(); };

} // namespace Ostrel::Json
