#include "framework/json/JsonText.h"

namespace Ostrel::Json {

Document Parse(std::string_view text) {
    auto depthCheck = [](int depth, Document::parse_event_t event, Document&) {
        if ((event == Document::parse_event_t::object_start ||
             event == Document::parse_event_t::array_start) &&
            depth >= kMaxDepth)
            throw JsonError("not valid JSON: nested deeper than " + std::to_string(kMaxDepth) +
                            " levels");
        return true;
    };
    try {
        return Document::parse(text.begin(), text.end(), depthCheck);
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
