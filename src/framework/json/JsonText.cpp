#include "framework/json/JsonText.h"

namespace Ostrel::Json {
namespace {

// The deepest nesting of objects and arrays outside strings. Checking it before parsing keeps a
// hostile reply from exhausting the stack without slowing every parse down with a callback.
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

} // namespace

Document Parse(std::string_view text) {
    if (NestingDepth(text) > kMaxDepth)
        throw JsonError("not valid JSON: nested deeper than " + std::to_string(kMaxDepth) + " levels");
    try {
        return Document::parse(text.begin(), text.end());
    } catch (const Document::parse_error& error) {
        // nlohmann quotes the bytes it last read; a reply may carry a secret, so drop them.
        std::string message = error.what();
        if (auto start = message.find("parse error"); start != std::string::npos)
            message.erase(0, start);
        if (auto quote = message.find("; last read"); quote != std::string::npos)
            message.erase(quote);
        throw JsonError("not valid JSON: " + message);
    }
}

} // namespace Ostrel::Json
