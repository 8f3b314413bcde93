#pragma once
// The result record of a raw web call: status, error, headers, body and decoded body.
#include "framework/text/CaseInsensitive.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <exception>
#include <map>
#include <optional>
#include <string>

namespace Ostrel::Web {

struct WebResponse {
    // The HTTP status.
    std::int32_t ReponseCode = 0;
    // The error of the call, or none.
    std::exception_ptr Exception;
    // Header names compare without regard to case, as HTTP defines them.
    std::map<std::string, std::string, Text::CaseInsensitive::Less> Headers;
    std::string Response;
    // The decoded body, when it was a JSON object.
    std::optional<nlohmann::ordered_json> ReponseObject;

    bool ErrorOccured() const { return static_cast<bool>(Exception); }
};

} // namespace Ostrel::Web
