/*
 * Turns marked-up label text into what is read, and measures and describes that plain form.
 * StripTags copies the input once from left to right and drops only the tags KnownTag accepts;
 * anything else in angle brackets stays as text.
 */
#include "platform/ui/Text.h"

#include <algorithm>
#include <array>

namespace Platform::UI {
namespace {

// A tag counts only when it is one of the known ones, so "a < b" survives untouched.
bool KnownTag(std::string_view tag) {
    // Closing tags are checked by the same name list, so "/b" is looked up as "b".
    if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
    auto eq = tag.find('=');
    std::string_view name = tag.substr(0, eq);
    static constexpr std::array<std::string_view, 10> known{"b", "i", "u", "s", "sup", "sub", "color", "size", "br", "mark"};
    // Names must match exactly, in lower case. Only three of them may carry a value: "color=red"
    // is a tag, while "b=1" is not.
    for (auto k : known)
        if (name == k) return eq == std::string_view::npos || name == "color" || name == "size" || name == "mark";
    return false;
}

} // namespace

float Text::PreferredWidth() const {
    size_t widest = 0, line = 0;
    for (unsigned char c : PlainText()) {
        if (c == '\n') {
            line = 0;
            continue;
        }
        // A UTF-8 continuation byte belongs to the character before it.
        if ((c & 0xC0) != 0x80) widest = std::max(widest, ++line);
    }
    // "ab\ncde" has a widest line of 3 characters, so at font size 36 it needs 3 * 36 * 0.5 = 54.
    return static_cast<float>(widest) * fontSize * kAdvancePerEm;
}

std::string Text::StripTags(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            auto close = text.find('>', i + 1);
            if (close != std::string_view::npos) {
                auto tag = text.substr(i + 1, close - i - 1);
                if (KnownTag(tag)) {
                    if (tag == "br") out += '\n';
                    i = close + 1;
                    continue;
                }
            }
        }
        // Reached for ordinary characters and for a "<" that opens no known tag. Only this one
        // character is copied, so a real tag further on is still found.
        out += text[i++];
    }
    return out;
}

std::string Text::Describe() const {
    std::string shown = PlainText();
    std::string escaped;
    // Line breaks are written as a backslash and n to keep the description on one line.
    for (char c : shown) escaped += c == '\n' ? std::string("\\n") : std::string(1, c);
    return "text \"" + escaped + "\"";
}

} // namespace Platform::UI
