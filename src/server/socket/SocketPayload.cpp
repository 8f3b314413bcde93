/*
 * Turns an event's argument list into text or a JSON document; both readers go through First, so
 * they agree on what the payload is.
 */
#include "server/socket/SocketPayload.h"

namespace Morrowgate::KestroCasino::SocketPayload {

namespace {
// First returns a reference, so its null result must outlive the call.
const Ostrel::Json::Document kNone;
}

const Ostrel::Json::Document& First(const Ostrel::Json::Document& args) {
    if (args.is_array() && !args.empty()) return args.front();
    return kNone;
}

std::string Text(const Ostrel::Json::Document& args) {
    const auto& payload = First(args);
    if (payload.is_null()) return "";
    if (payload.is_string()) return payload.get<std::string>();
    // The replace handler keeps invalid UTF-8 from raising an error.
    return payload.dump(-1, ' ', false, Ostrel::Json::Document::error_handler_t::replace);
}

Ostrel::Json::Document Document(const Ostrel::Json::Document& args) {
    const auto& payload = First(args);
    if (payload.is_string()) return Ostrel::Json::Parse(payload.get_ref<const std::string&>());
    return payload;
}

} // namespace Morrowgate::KestroCasino::SocketPayload
