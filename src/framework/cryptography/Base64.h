#pragma once
// Standard Base64 (RFC 4648 alphabet with "+" and "/", "=" padding), on OpenSSL's block coder.
// Decoding is strict: the text must be a multiple of four characters of the alphabet, with "="
// only as the last one or two; anything else (white space included) is refused.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Ostrel::Cryptography {

struct Base64 {
    static std::string Encode(std::span<const std::uint8_t> bytes);
    // The Base64 of the text's bytes (UTF-8 for our texts).
    static std::string Encode(std::string_view text);
    // nullopt for text that is not strict Base64; "" decodes to no bytes.
    static std::optional<std::vector<std::uint8_t>> Decode(std::string_view text);
};

} // namespace Ostrel::Cryptography
