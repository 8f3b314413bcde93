#pragma once
#include <string>
#include <string_view>

namespace Ostrel::Json {

// The wire name of a record member: its leading run of capitals lowered, except that the last
// capital of a longer run stays when a lower-case letter follows ("UserID" -> "userID",
// "IDToken" -> "idToken", "PackageId" -> "packageId"). A name that does not begin with a capital
// is returned unchanged.
std::string ToCamelCase(std::string_view name);

} // namespace Ostrel::Json
