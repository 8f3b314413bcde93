#include "platform/json/OutsideJson.h"

namespace Platform::Json {

int NestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"': inString = true; break;
        case '{':
        case '[':
            if (++depth > deepest) deepest = depth;
            break;
        case '}':
        case ']':
            if (depth > 0) --depth;
            break;
        default: break;
        }
    }
    return deepest;
}

std::optional<std::string> ScreenText(std::string_view text) {
    // Some readers stop at a NUL and would take what comes before it as the whole document.
    if (auto nul = text.find('\0'); nul != std::string_view::npos)
        return "a NUL byte at byte " + std::to_string(nul + 1);
    // Checked before parsing so that every parse does not pay for a per-value callback.
    if (NestingDepth(text) > kMaxDepth) return "nested deeper than " + std::to_string(kMaxDepth) + " levels";
    return std::nullopt;
}

std::string DescribeFault(const nlohmann::json::exception& error) {
    if (dynamic_cast<const nlohmann::json::parse_error*>(&error)) {
        std::string message = error.what();
        if (auto start = message.find("parse error"); start != std::string::npos) message.erase(0, start);
        if (auto quote = message.find("; last read"); quote != std::string::npos) message.erase(quote);
        return message;
    }
    // A number too large for a double; the reader's own message quotes it.
    if (dynamic_cast<const nlohmann::json::out_of_range*>(&error)) return "a number out of range";
    return "unreadable (reader error " + std::to_string(error.id) + ")";
}

} // namespace Platform::Json
