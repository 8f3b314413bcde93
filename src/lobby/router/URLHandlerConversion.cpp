// Link addresses to payload JSON. The link's pairs are decoded one by one and become text
// members of an object the JSON writer writes, so an escaped quote or comma in a value stays
// inside that value.
#include <string_view>

#include <nlohmann/json.hpp>

#include "framework/web/JsonHelper.h"
#include "framework/web/UrlEncoding.h"
#include "lobby/router/URLHandler.h"
#include "platform/json/OutsideJson.h"

namespace {

using JsonObject = nlohmann::ordered_json;
using Ostrel::Web::UrlEncoding;

std::string Written(const JsonObject& object) { return object.dump(-1, ' ', false, JsonObject::error_handler_t::replace); }

// Splits at any of the separators, keeping empty pieces out.
std::vector<std::string_view> Pieces(std::string_view text, std::string_view separators) {
    std::vector<std::string_view> pieces;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find_first_of(separators, start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) pieces.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}

} // namespace

std::optional<std::string> URLHandler::ConvertWebDeeplinkToJSON(const std::string& payload) {
    JsonObject out = JsonObject::object();
    for (std::string_view piece : Pieces(payload, "&?")) {
        const size_t equals = piece.find('=');
        const std::string key = UrlEncoding::Unescape(piece.substr(0, equals));
        const std::string value = equals == std::string_view::npos ? "0" : UrlEncoding::Unescape(piece.substr(equals + 1));
        if (key != "deeplinking") {
            out[key] = value;
            continue;
        }
        Ostrel::Web::JsonHelper::FlatMap flat;
        try {
            flat = Ostrel::Web::JsonHelper::DeserializeAndFlatten(value);
        } catch (const nlohmann::json::exception&) {
            return std::nullopt;
        }
        // The helper's one-level object: every member a text under its leaf name.
        auto members = Platform::Json::TryParse<JsonObject>(Ostrel::Web::JsonHelper::FormatJson(flat));
        if (!members || !members->is_object()) return std::nullopt;
        for (auto& [name, text] : members->items()) out[name] = text;
    }
    return Written(out);
}

std::string URLHandler::ConvertMobileDeeplinkToJSON(const std::string& payload) {
    JsonObject out = JsonObject::object();
    const size_t question = payload.find('?');
    if (question == std::string::npos) return Written(out);
    for (std::string_view piece : Pieces(std::string_view(payload).substr(question + 1), "&")) {
        const size_t equals = piece.find('=');
        // A piece without a value names no member.
        if (equals == std::string_view::npos) continue;
        out[UrlEncoding::Unescape(piece.substr(0, equals))] = UrlEncoding::Unescape(piece.substr(equals + 1));
    }
    return Written(out);
}

std::optional<std::string> URLHandler::NormaliseDeeplink(const std::string& address) {
    if (address.find("deeplinking=") != std::string::npos) return ConvertWebDeeplinkToJSON(address);
    if (address.find("deeplinking?") != std::string::npos) return ConvertMobileDeeplinkToJSON(address);
    // A payload carried whole: it must be one JSON object and nothing after it.
    const std::string text = UrlEncoding::Unescape(address);
    const size_t brace = text.find('{');
    if (brace == std::string::npos) return std::nullopt;
    auto document = Platform::Json::TryParse<JsonObject>(std::string_view(text).substr(brace));
    if (!document || !document->is_object()) return std::nullopt;
    return Written(*document);
}
