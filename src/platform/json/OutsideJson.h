#pragma once
// Reading JSON text that comes from outside (servers, the socket, files, stored values, links).
// One set of limits for every reader: no NUL byte, no nesting deeper than kMaxDepth (the writer
// and the record reader recurse, so a deeper document would exhaust the stack), no number
// beyond the range of a double. Callers turn a refusal into their own error kind; the fault
// text never quotes the input, which may carry a secret. Pure functions; any thread.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Platform::Json {

inline constexpr int kMaxDepth = 256;

// The deepest nesting of objects and arrays outside strings.
int NestingDepth(std::string_view text);

// Why the text is refused before parsing (a NUL byte, too deep), or none.
std::optional<std::string> ScreenText(std::string_view text);

// A short description of a reader exception, without the bytes it quotes.
std::string DescribeFault(const nlohmann::json::exception& error);

// The document, or none with *fault (when given) saying why, without any of the text.
template <class Document = nlohmann::json>
std::optional<Document> TryParse(std::string_view text, std::string* fault = nullptr) {
    auto refuse = [fault](std::string why) -> std::optional<Document> {
        if (fault) *fault = std::move(why);
        return std::nullopt;
    };
    if (auto why = ScreenText(text)) return refuse(std::move(*why));
    try {
        return Document::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& error) {
        return refuse(DescribeFault(error));
    }
}

} // namespace Platform::Json
