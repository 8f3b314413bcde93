/*
 * Decides whether a text is a plain mail address. The total length and the UTF-8 form are checked
 * first, so the later byte-wise checks can accept bytes from 0x80 up without decoding them. The
 * text is then split at its last "@" and each side is tested by its own rules. The length limits
 * count bytes, not characters.
 */
#include "platform/net/MailAddress.h"

#include <string>

namespace Platform::Net::MailAddress {
namespace {

bool IsAsciiAlnum(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); }

// Whether the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past U+10FFFF).
bool IsUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        unsigned int value = 0;
        if (c < 0x80) {
            ++i;
            continue;
        }
        // The lead byte gives the number of continuation bytes and the top bits of the value: C3
        // A9 starts with 3 and ends as (3 << 6) | 0x29 = 0xE9. C0 and C1 could only begin overlong
        // forms.
        if (c >= 0xC2 && c <= 0xDF) extra = 1, value = c & 0x1F;
        else if (c >= 0xE0 && c <= 0xEF) extra = 2, value = c & 0x0F;
        else if (c >= 0xF0 && c <= 0xF4) extra = 3, value = c & 0x07;
        else return false;
        // The last continuation byte sits at i + extra, so that index must lie inside the text.
        if (i + extra >= text.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            value = (value << 6) | (next & 0x3F);
        }
        if ((extra == 2 && (value < 0x800 || (value >= 0xD800 && value <= 0xDFFF))) ||
            (extra == 3 && (value < 0x10000 || value > 0x10FFFF)))
            return false;
        i += extra + 1;
    }
    return true;
}

bool IsAtomChar(unsigned char c) {
    static constexpr std::string_view kSpecials = "!#$%&'*+/=?^_`{|}~-";
    return IsAsciiAlnum(c) || c >= 0x80 || kSpecials.find(static_cast<char>(c)) != std::string_view::npos;
}

bool IsLocalPart(std::string_view local) {
    if (local.empty() || local.size() > kMaxLocalPartLength) return false;
    if (local.front() == '.' || local.back() == '.') return false;
    for (size_t i = 0; i < local.size(); ++i) {
        const auto c = static_cast<unsigned char>(local[i]);
        if (c == '.') {
            // Index i - 1 exists here, as a leading dot was refused above.
            if (local[i - 1] == '.') return false;
        } else if (!IsAtomChar(c)) {
            return false;
        }
    }
    return true;
}

bool IsLabel(std::string_view label) {
    if (label.empty() || label.size() > kMaxLabelLength) return false;
    if (label.front() == '-' || label.back() == '-') return false;
    for (unsigned char c : label)
        if (!IsAsciiAlnum(c) && c != '-' && c < 0x80) return false;
    return true;
}

bool IsDomain(std::string_view domain) {
    if (domain.empty()) return false;
    size_t start = 0;
    while (true) {
        const size_t dot = domain.find('.', start);
        // Two dots in a row or a dot at the end give an empty label, which IsLabel refuses; a
        // single label such as "host" passes.
        if (!IsLabel(domain.substr(start, dot == std::string_view::npos ? std::string_view::npos : dot - start)))
            return false;
        if (dot == std::string_view::npos) return true;
        start = dot + 1;
    }
}

} // namespace

bool IsPlainAddress(std::string_view text) {
    if (text.empty() || text.size() > kMaxLength || !IsUtf8(text)) return false;
    // In "a@b@c" the local part becomes "a@b", which fails because "@" is no atom character.
    const size_t at = text.rfind('@');
    if (at == std::string_view::npos) return false;
    return IsLocalPart(text.substr(0, at)) && IsDomain(text.substr(at + 1));
}

} // namespace Platform::Net::MailAddress
