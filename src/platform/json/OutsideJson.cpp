#include "platform/json/OutsideJson.h"

#include <array>

namespace Platform::Json {

namespace {

// The bytes that matter outside a string and inside one; every other byte is skipped with one
// look-up, as every reply is screened before it is parsed.
constexpr std::array<bool, 256> kOutsideMarks = [] {
    std::array<bool, 256> marks{};
    for (unsigned char c : std::string_view("\"{}[]")) marks[c] = true;
    return marks;
}();
constexpr std::array<bool, 256> kInsideMarks = [] {
    std::array<bool, 256> marks{};
    marks[static_cast<unsigned char>('"')] = marks[static_cast<unsigned char>('\\')] = true;
    return marks;
}();

const char* SkipTo(const std::array<bool, 256>& marks, const char* p, const char* end) {
    while (p < end && !marks[static_cast<unsigned char>(*p)]) ++p;
    return p;
}

} // namespace

int NestingDepth(std::string_view text) {
    int depth = 0, deepest = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    while ((p = SkipTo(kOutsideMarks, p, end)) < end) {
        switch (*p++) {
        case '{':
        case '[':
            if (++depth > deepest) deepest = depth;
            continue;
        case '}':
        case ']':
            if (depth > 0) --depth;
            continue;
        default: break; // a string opens
        }
        while ((p = SkipTo(kInsideMarks, p, end)) < end) {
            if (*p++ == '"') break;
            if (p < end) ++p; // the escaped byte, a quote or a backslash among them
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
