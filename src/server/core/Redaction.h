#pragma once
// Session secrets never reach a log line or a failure text: the session hash travels as the
// query parameter "hash" (and "hashid" on the live socket) and as the body member "hash".
#include <string>
#include <string_view>

namespace Ostrel::GameHub {

std::string RedactSecrets(std::string_view text);

} // namespace Ostrel::GameHub
