/*
 * Looks up attribution tokens by name in a JSON resource that is read on first use and then
 * cached. Resolve asks Tokens for the map, and Tokens reloads it when the resource root has
 * changed. Entries that fail IsToken never enter the map, so a bad token and a missing one look
 * the same to the caller.
 */
#include "analytics/AttributionTokens.h"

#include <filesystem>
#include <map>

#include "platform/json/OutsideJson.h"
#include "platform/log/Log.h"
#include "platform/storage/Resources.h"

namespace Morrowgate::KestroCasino::Analytics {
namespace {

constexpr const char* kResource = "AttributionTokens";

// The root is kept beside the tokens so that a changed folder can be noticed; std::less<> lets
// find take a string_view.
struct Cache {
    std::filesystem::path root;
    bool loaded = false;
    std::map<std::string, std::string, std::less<>> tokens;
};

// Read once per resource folder; a test that moves the folder reads the new one.
const std::map<std::string, std::string, std::less<>>& Tokens() {
    static Cache cache;
    const auto root = Platform::Resources::Root();
    if (cache.loaded && cache.root == root) return cache.tokens;
    // Marked loaded before reading, so a missing or broken resource is cached as an empty map and
    // its warning is logged once per root, not on each lookup.
    cache = Cache{root, true, {}};
    const auto text = Platform::Resources::LoadText(kResource);
    if (!text) {
        Platform::Log::Warning("Attribution tokens: the resource AttributionTokens is missing");
        return cache.tokens;
    }
    std::string fault;
    const auto document = Platform::Json::TryParse(*text, &fault);
    if (!document || !document->is_object()) {
        // The fault stays empty when the text is valid JSON of another kind, such as an array.
        Platform::Log::Warning("Attribution tokens: the resource is not a JSON object" +
                               (fault.empty() ? std::string() : " (" + fault + ")"));
        return cache.tokens;
    }
    for (const auto& [name, value] : document->items()) {
        if (value.is_string() && AttributionTokens::IsToken(value.get_ref<const std::string&>()))
            cache.tokens.emplace(name, value.get<std::string>());
        else
            Platform::Log::Warning("Attribution tokens: " + name + " is not a six-character token; ignored");
    }
    return cache.tokens;
}

} // namespace

bool AttributionTokens::IsToken(std::string_view text) {
    // "abc123" passes; "ABC123" fails on case and "abc12" on length.
    if (text.size() != 6) return false;
    for (char c : text)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
    return true;
}

std::optional<std::string> AttributionTokens::Resolve(std::string_view name) {
    const auto& tokens = Tokens();
    auto found = tokens.find(name);
    if (found == tokens.end()) {
        Platform::Log::Warning("Attribution token " + std::string(name) + " is not set; the event is not sent");
        return std::nullopt;
    }
    return found->second;
}

} // namespace Morrowgate::KestroCasino::Analytics
