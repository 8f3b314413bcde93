#include "framework/web/JsonHelper.h"

#include <utility>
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
    Json document = Json::parse(json);
    FlatMap map;
    // Depth first with an explicit stack, so a deeply nested link cannot exhaust the call stack.
    // One path buffer grows and shrinks with the walk, so no level copies its parents' path.
    struct Level {
        const Json* node;
        Json::const_iterator next;
        std::size_t index;
        std::size_t pathLength;
    };
    std::string path;
    auto enter = [&](std::vector<Level>& levels, const Json& node) {
        if (node.is_object() || node.is_array())
            levels.push_back({&node, node.cbegin(), 0, path.size()});
        else
            map.Set(path, node);
    };
    std::vector<Level> levels;
    enter(levels, document);
    while (!levels.empty()) {
        Level& level = levels.back();
        if (level.next == level.node->cend()) {
            levels.pop_back();
            continue;
        }
        const Json& child = *level.next;
        const std::string name = level.node->is_object() ? level.next.key() : std::to_string(level.index);
        ++level.next;
        ++level.index;
        path.resize(level.pathLength);
        if (!path.empty()) path.push_back('.');
        path += name;
        enter(levels, child);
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
