#pragma once
// Flattens a JSON document into dotted paths and writes a flat map back as a one-level JSON
// object whose every member is a text. Used to turn a web deep link into JSON text.
#include "framework/core/OrderedMap.h"

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>

namespace Ostrel::Web {

class JsonHelper {
public:
    using FlatMap = Core::OrderedMap<std::string, nlohmann::ordered_json>;

    // Leaves under their paths in document order: {"a":{"b":1,"c":[true,"x"]}} gives a.b = 1,
    // a.c.0 = true, a.c.1 = "x"; empty objects and arrays add nothing; a bare value sits under "".
    // Text that is not JSON, or that the limits for outside JSON refuse (too deep, a NUL byte, a
    // number beyond a double), raises the JSON reader's error (nlohmann::json::parse_error) and
    // only that, with no part of the text in its message.
    static FlatMap DeserializeAndFlatten(std::string_view json);

    // {"name":"text",...} in map order, every member a JSON-escaped text. A member's name is the
    // key's last dotted segment, followed by the digits of its first all-digit inner segment
    // (items.12.name -> name12); keys with the same name give repeated members. The text of a
    // value: a string as it is, null as "", anything else as its compact JSON.
    static std::string FormatJson(const FlatMap& map);

    // The name when the prefix is empty, else prefix + "." + name.
    static std::string Join(std::string_view prefix, std::string_view name);
};

} // namespace Ostrel::Web
