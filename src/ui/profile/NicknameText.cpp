/*
 * Walks UTF-8 text one code point at a time, with Decode giving both the value and the number of
 * bytes to step over. The two public functions share it but treat a malformed sequence
 * differently: counting goes on, while the check for sending refuses the text.
 */
#include "ui/profile/NicknameText.h"

namespace NicknameText {
namespace {

// The code point starting at text[i] and its length; length 0 for a malformed sequence.
std::pair<unsigned int, std::size_t> Decode(std::string_view text, std::size_t i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) return {c, 1};
    std::size_t length = 0;
    unsigned int value = 0;
    // C0, C1 and F5 to FF cannot start a well-formed sequence, and neither can a continuation
    // byte.
    if (c >= 0xC2 && c <= 0xDF) length = 2, value = c & 0x1F;
    else if (c >= 0xE0 && c <= 0xEF) length = 3, value = c & 0x0F;
    else if (c >= 0xF0 && c <= 0xF4) length = 4, value = c & 0x07;
    else return {0, 0};
    if (i + length > text.size()) return {0, 0};
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return {0, 0};
        // Each further byte adds six bits: C3 A9 starts as 0x03 and becomes (0x03 << 6) | 0x29 =
        // 0xE9.
        value = (value << 6) | (next & 0x3F);
    }
    // Refuses values that a shorter sequence could hold, surrogates and values past the last code
    // point.
    if ((length == 3 && (value < 0x800 || (value >= 0xD800 && value <= 0xDFFF))) ||
        (length == 4 && (value < 0x10000 || value > 0x10FFFF)))
        return {0, 0};
    return {value, length};
}

} // namespace

std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto [value, length] = Decode(text, i);
        // Stepping one byte past a malformed one keeps the loop from standing still.
        i += length ? length : 1;
    }
    return count;
}

bool IsSendable(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); ++count) {
        const auto [value, length] = Decode(text, i);
        if (length == 0 || value < 0x20 || (value >= 0x7F && value <= 0x9F)) return false;
        i += length;
    }
    return count <= kMaxCharacters;
}

} // namespace NicknameText
