#pragma once
// Reading the payload of a server event: its first argument, which the server sends either as
// JSON (an object, a list) or as a text that holds JSON. Pure functions; any thread.
#include <optional>
#include <string>

#include "framework/json/JsonText.h"

namespace Morrowgate::KestroCasino::SocketPayload {

// The first argument of an event's argument list; null when there is none.
const Ostrel::Json::Document& First(const Ostrel::Json::Document& args);

// The payload as text: a text as it stands, other JSON as compact JSON, "" for none or null.
std::string Text(const Ostrel::Json::Document& args);

// The payload as a JSON document, a text being parsed as JSON. Raises Ostrel::Json::JsonError
// for a text that is not JSON.
Ostrel::Json::Document Document(const Ostrel::Json::Document& args);

// The payload read into T; none when there is no payload (or it is null), otherwise the
// reader's JsonError passes out.
template <class T>
std::optional<T> Read(const Ostrel::Json::Document& args) {
    Ostrel::Json::Document document = Document(args);
    if (document.is_null()) return std::nullopt;
    return Ostrel::Json::FromDocument<T>(document);
}

} // namespace Morrowgate::KestroCasino::SocketPayload
