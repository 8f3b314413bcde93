#pragma once
// The values outside SDKs take: null, a boolean, a number or a text; and maps of them, whose
// pairs keep the order they were given in.
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace Platform::Sdk {

using SdkValue = nlohmann::ordered_json;
using SdkValueMap = std::vector<std::pair<std::string, SdkValue>>;

// The map as a JSON object in the same order (a later duplicate key replaces the earlier value).
inline nlohmann::ordered_json ToJson(const SdkValueMap& map) {
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [key, value] : map) object[key] = value;
    return object;
}

} // namespace Platform::Sdk
