#include "framework/web/JsonHelper.h"

#include <utility>

#include "platform/json/OutsideJson.h"
#include <vector>

namespace Ostrel::Web {
namespace {

using Json = nlohmann::ordered_json;

bool AllDigits(std::string_view text) {
    if (text.empty()) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    return true;
}

std::string MemberName(std::string_view key) {
    auto lastDot = key.rfind('.');
    if (lastDot == std::string_view::npos) return std::string(key);
    std::string name(key.substr(lastDot + 1));
    // The digits of the first segment with a dot on both sides that is all digits.
    for (auto dot = key.find('.'); dot < lastDot;) {
        auto next = key.find('.', dot + 1);
        std::string_view segment = key.substr(dot + 1, next - dot - 1);
        if (AllDigits(segment)) return name.append(segment);
        dot = next;
    }
    return name;
}

std::string TextOf(const Json& value) {
    if (value.is_string()) return value.get<std::string>();
    if (value.is_null()) return "";
    return value.dump();
}

// A quoted JSON string; bytes that are not valid UTF-8 become U+FFFD instead of failing.
std::string Quoted(const std::string& text) {
    return Json(text).dump(-1, ' ', false, Json::error_handler_t::replace);
}

} // namespace

std::string JsonHelper::Join(std::string_view prefix, std::string_view name) {
    if (prefix.empty()) return std::string(name);
    std::string out;
    out.reserve(prefix.size() + 1 + name.size());
    out.append(prefix).append(1, '.').append(name);
    return out;
}

JsonHelper::FlatMap JsonHelper::DeserializeAndFlatten(std::string_view json) {
    std::string fault;
    auto parsed = Platform::Json::TryParse<Json>(json, &fault);
    // The reader's own error kind for every refusal, so callers catch one kind.
    if (!parsed)
        throw nlohmann::json::parse_error::create(101, 0, "not valid JSON: " + fault, static_cast<const Json*>(nullptr));
    Json document = std::move(*parsed);
    FlatMap map;
    // Depth first with an explicit stack, so a deeply nested link cannot exhaust the call stack;
    // children go on in reverse so that they come off in document order.
    std::vector<std::pair<const Json*, std::string>> pending;
    pending.emplace_back(&document, std::string());
    while (!pending.empty()) {
        auto [node, path] = std::move(pending.back());
        pending.pop_back();
        if (node->is_object()) {
            for (auto it = node->crbegin(); it != node->crend(); ++it)
                pending.emplace_back(&it.value(), Join(path, it.key()));
        } else if (node->is_array()) {
            for (std::size_t i = node->size(); i-- > 0;)
                pending.emplace_back(&(*node)[i], Join(path, std::to_string(i)));
        } else {
            map.Set(std::move(path), *node);
        }
    }
    return map;
}

std::string JsonHelper::FormatJson(const FlatMap& map) {
    std::string out = "{";
    for (const auto& [key, value] : map) {
        if (out.size() > 1) out.push_back(',');
        out += Quoted(MemberName(key));
        out.push_back(':');
        out += Quoted(TextOf(value));
    }
    out.push_back('}');
    return out;
}

} // namespace Ostrel::Web
