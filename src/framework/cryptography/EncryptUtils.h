#pragma once
// Authenticated encryption of small stored values: AES-256-CBC with PKCS#7 padding, then an
// HMAC-SHA256 tag over IV and ciphertext (encrypt-then-MAC), joined into one envelope:
//   tag (32 bytes) | IV (16 bytes) | ciphertext (a multiple of 16 bytes, at least 16)
// The same 32-byte key, always given by the caller, serves for AES and the HMAC.
//
// Opening never tells why a value was refused: a wrong tag, a truncated envelope, bad Base64,
// empty text and bad padding all raise InvalidDataException "Decryption fail. Verification failed.".
// DecryptTextAES also reads an older layout: Base64 of IV | AES-256-CBC of
//   payload length (int32, little-endian) | SHA-1 of payload and length bytes (20) | payload
// whose length mismatch has its own text, "Decryption fail. Verification failed. Input length mismatch.".
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Ostrel::Cryptography {

class EncryptUtils {
public:
    static constexpr std::size_t KEY_LENGTH = 32;
    static constexpr std::size_t HMAC_LENGTH = 32;
    static constexpr std::size_t IV_LENGTH = 16;

    using Bytes = std::vector<std::uint8_t>;
    using ByteView = std::span<const std::uint8_t>;

    // Without an IV, 16 fresh bytes of the secure random source are used. Argument errors:
    // "Nonce must be of length 16" (tested first), "Key must be of length 32".
    static Bytes EncryptAES(ByteView plain, ByteView key, std::optional<ByteView> iv = std::nullopt);
    // The key's length is checked as above; everything else that does not verify is
    // InvalidDataException. Nothing is decrypted before the tag verifies.
    static Bytes DecryptAES(ByteView data, ByteView key);

    // Base64 of EncryptAES over the text's bytes.
    static std::string EncryptTextAES(std::string_view text, ByteView key,
                                      std::optional<ByteView> iv = std::nullopt);
    // The text of a Base64 envelope, or of a Base64 value in the older layout.
    static std::string DecryptTextAES(std::string_view text, ByteView key);
};

} // namespace Ostrel::Cryptography
