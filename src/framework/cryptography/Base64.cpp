/*
 * Converts between bytes and Base64 text by feeding OpenSSL's block functions chunk after chunk
 * into one buffer sized in advance. Decode checks length, padding and alphabet itself before
 * OpenSSL sees the text.
 */
#include "framework/cryptography/Base64.h"

#include <openssl/evp.h>

#include <algorithm>

namespace Ostrel::Cryptography {
namespace {

// OpenSSL takes int lengths; large inputs go through in whole groups of this size.
constexpr std::size_t kPlainChunk = 3 * (1u << 20);
// A plain chunk of 3,145,728 bytes matches 4,194,304 characters, so only the last chunk can hold
// padding.
constexpr std::size_t kTextChunk = kPlainChunk / 3 * 4;

bool IsAlphabet(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '/';
}

} // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters. OpenSSL's closing
    // NUL after the last chunk falls on the string's own terminator.
    std::string out((bytes.size() + 2) / 3 * 4, '\0');
    std::size_t written = 0;
    for (std::size_t at = 0; at < bytes.size(); at += kPlainChunk) {
        std::size_t n = std::min(kPlainChunk, bytes.size() - at);
        written += static_cast<std::size_t>(
            EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data() + written), bytes.data() + at,
                            static_cast<int>(n)));
    }
    out.resize(written);
    return out;
}

std::string Base64::Encode(std::string_view text) {
    return Encode(std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

std::optional<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::size_t padding = 0;
    // A non-empty text has at least four characters here. For "TQ==" padding is 2: OpenSSL reports
    // 3 bytes and one is kept.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    // OpenSSL would trim white space at the ends, so it is refused here, as is "=" before the
    // padding.
    for (std::size_t i = 0; i < text.size() - padding; ++i)
        if (!IsAlphabet(text[i])) return std::nullopt;

    std::vector<std::uint8_t> out(text.size() / 4 * 3);
    std::size_t written = 0;
    for (std::size_t at = 0; at < text.size(); at += kTextChunk) {
        std::size_t n = std::min(kTextChunk, text.size() - at);
        int got = EVP_DecodeBlock(out.data() + written,
                                  reinterpret_cast<const unsigned char*>(text.data() + at),
                                  static_cast<int>(n));
        if (got < 0) return std::nullopt;
        written += static_cast<std::size_t>(got);
    }
    // The block coder counts padded positions as bytes.
    out.resize(written - padding);
    return out;
}

} // namespace Ostrel::Cryptography
