/*
 * Seals and opens byte strings in an envelope of tag, IV and ciphertext, with text versions that
 * add Base64. EncryptAES fills one buffer in the order IV, ciphertext, then the tag over both.
 * DecryptAES goes the other way and runs the cipher only after structure and tag have passed.
 * DecryptTextAES tries that envelope first and, when it is refused with InvalidDataException,
 * reads the same decoded bytes as the older layout, which checks its SHA-1 after decryption.
 */
#include "framework/cryptography/EncryptUtils.h"

#include "framework/cryptography/Base64.h"
#include "framework/exceptions/Exceptions.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace Ostrel::Cryptography {
namespace {

using Exceptions::ArgumentException;
using Exceptions::InvalidDataException;
using Exceptions::InvalidOperationException;
using Bytes = EncryptUtils::Bytes;
using ByteView = EncryptUtils::ByteView;

constexpr const char* kVerificationFailed = "Decryption fail. Verification failed.";
constexpr const char* kLengthMismatch = "Decryption fail. Verification failed. Input length mismatch.";
constexpr std::size_t kBlock = 16;
constexpr std::size_t kHeader = EncryptUtils::HMAC_LENGTH + EncryptUtils::IV_LENGTH;
constexpr std::size_t kSha1Length = 20;
constexpr std::size_t kLegacyHeader = 4 + kSha1Length;

// Being noreturn, it lets callers use a checked optional straight after the test.
[[noreturn]] void VerificationFailed() { throw InvalidDataException(kVerificationFailed); }

void CheckKey(ByteView key) {
    if (key.size() != EncryptUtils::KEY_LENGTH)
        throw ArgumentException("Key must be of length " + std::to_string(EncryptUtils::KEY_LENGTH));
}

struct CipherContextFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextFree>;

CipherContext NewCipher() {
    CipherContext ctx(EVP_CIPHER_CTX_new());
    if (!ctx) throw InvalidOperationException("Could not create a cipher context.");
    return ctx;
}

// AES-256-CBC with PKCS#7 of `plain`, written to `out`; returns the ciphertext length.
std::size_t CbcEncrypt(ByteView plain, ByteView key, const std::uint8_t* iv, std::uint8_t* out) {
    // The caller provides room for the padded length: Update writes the whole blocks and Final the
    // last, padded one.
    auto ctx = NewCipher();
    int first = 0, last = 0;
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv) != 1 ||
        EVP_EncryptUpdate(ctx.get(), out, &first, plain.data(), static_cast<int>(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), out + first, &last) != 1)
        throw InvalidOperationException("AES encryption failed.");
    return static_cast<std::size_t>(first + last);
}

// The plain bytes of a whole-block ciphertext, or nullopt when the padding does not verify.
std::optional<Bytes> CbcDecrypt(ByteView ciphertext, ByteView key, const std::uint8_t* iv) {
    auto ctx = NewCipher();
    // OpenSSL may need up to one block beyond the input length while decrypting, so the buffer has
    // one to spare.
    Bytes plain(ciphertext.size() + kBlock);
    int first = 0, last = 0;
    bool ok = EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_cbc(), nullptr, key.data(), iv) == 1 &&
              EVP_DecryptUpdate(ctx.get(), plain.data(), &first, ciphertext.data(),
                                static_cast<int>(ciphertext.size())) == 1 &&
              EVP_DecryptFinal_ex(ctx.get(), plain.data() + first, &last) == 1;
    if (!ok) {
        // A failed run can already have written plain bytes, so they are wiped before the buffer
        // is freed.
        OPENSSL_cleanse(plain.data(), plain.size());
        return std::nullopt;
    }
    plain.resize(static_cast<std::size_t>(first + last));
    return plain;
}

void HmacSha256(ByteView key, ByteView data, std::uint8_t* out) {
    std::size_t written = 0;
    if (!EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, key.data(), key.size(), data.data(),
                   data.size(), out, EncryptUtils::HMAC_LENGTH, &written) ||
        written != EncryptUtils::HMAC_LENGTH)
        throw InvalidOperationException("HMAC-SHA256 failed.");
}

// Hashes both views as one message, first then second, without joining them in memory.
void Sha1(ByteView first, ByteView second, std::uint8_t* out) {
    std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> ctx(EVP_MD_CTX_new(), EVP_MD_CTX_free);
    unsigned int written = 0;
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha1(), nullptr) != 1 ||
        EVP_DigestUpdate(ctx.get(), first.data(), first.size()) != 1 ||
        EVP_DigestUpdate(ctx.get(), second.data(), second.size()) != 1 ||
        EVP_DigestFinal_ex(ctx.get(), out, &written) != 1 || written != kSha1Length)
        throw InvalidOperationException("SHA-1 failed.");
}

// The older layout: IV | ciphertext, whose plain bytes are length | SHA-1 | payload.
std::string DecryptOlderLayout(ByteView data, ByteView key) {
    // The shortest value is 32 bytes, an IV and one block; the cipher needs whole blocks after the
    // IV.
    if (data.size() < EncryptUtils::IV_LENGTH + kBlock || (data.size() - EncryptUtils::IV_LENGTH) % kBlock != 0)
        VerificationFailed();
    auto plain = CbcDecrypt(data.subspan(EncryptUtils::IV_LENGTH), key, data.data());
    // Under 24 bytes the length and digest fields would not fit, and the reads below would leave
    // the buffer.
    if (!plain || plain->size() < kLegacyHeader) VerificationFailed();
    ByteView bytes(*plain);
    // Assembled byte by byte, so the host's byte order does not matter: 05 00 00 00 gives 5.
    auto length = static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) |
                                            static_cast<std::uint32_t>(bytes[1]) << 8 |
                                            static_cast<std::uint32_t>(bytes[2]) << 16 |
                                            static_cast<std::uint32_t>(bytes[3]) << 24);
    ByteView payload = bytes.subspan(kLegacyHeader);
    // A negative length is refused before the cast to an unsigned size. With 29 plain bytes the
    // payload has 29 - 24 = 5, so the field must say 5.
    if (length < 0 || static_cast<std::size_t>(length) != payload.size())
        throw InvalidDataException(kLengthMismatch);
    std::uint8_t digest[kSha1Length];
    // The digest covers the payload first and then the length bytes, the reverse of their stored
    // order.
    Sha1(payload, bytes.first(4), digest);
    // Compares in time that does not depend on where the digests differ.
    if (CRYPTO_memcmp(digest, bytes.data() + 4, kSha1Length) != 0) VerificationFailed();
    return std::string(payload.begin(), payload.end());
}

} // namespace

Bytes EncryptUtils::EncryptAES(ByteView plain, ByteView key, std::optional<ByteView> iv) {
    if (iv && iv->size() != IV_LENGTH)
        throw ArgumentException("Nonce must be of length " + std::to_string(IV_LENGTH));
    CheckKey(key);
    // Leaves room for up to 16 padding bytes, so plain and padded lengths both fit OpenSSL's int.
    if (plain.size() > static_cast<std::size_t>(INT_MAX) - kBlock)
        throw ArgumentException("Data is too large to encrypt.");

    // PKCS#7 always adds 1 to 16 bytes: 5 bytes become 16, 16 become 32, and none become 16.
    std::size_t padded = (plain.size() / kBlock + 1) * kBlock;
    Bytes out(kHeader + padded);
    std::uint8_t* ivOut = out.data() + HMAC_LENGTH;
    if (iv) {
        std::copy(iv->begin(), iv->end(), ivOut);
    } else if (RAND_bytes(ivOut, static_cast<int>(IV_LENGTH)) != 1) {
        throw InvalidOperationException("The secure random source failed.");
    }
    std::size_t written = CbcEncrypt(plain, key, ivOut, out.data() + kHeader);
    out.resize(kHeader + written);
    // The tag comes last because it covers the finished IV and ciphertext; its own 32 bytes are
    // left out of the input.
    HmacSha256(key, ByteView(out).subspan(HMAC_LENGTH), out.data());
    return out;
}

Bytes EncryptUtils::DecryptAES(ByteView data, ByteView key) {
    CheckKey(key);
    // Structure first (it is public), then the tag, and only then the cipher.
    if (data.size() < kHeader + kBlock || (data.size() - kHeader) % kBlock != 0 ||
        data.size() > static_cast<std::size_t>(INT_MAX))
        VerificationFailed();
    std::uint8_t tag[HMAC_LENGTH];
    HmacSha256(key, data.subspan(HMAC_LENGTH), tag);
    if (CRYPTO_memcmp(tag, data.data(), HMAC_LENGTH) != 0) VerificationFailed();
    auto plain = CbcDecrypt(data.subspan(kHeader), key, data.data() + HMAC_LENGTH);
    // A padding failure behind a valid tag reads exactly like a tag failure.
    if (!plain) VerificationFailed();
    return std::move(*plain);
}

std::string EncryptUtils::EncryptTextAES(std::string_view text, ByteView key, std::optional<ByteView> iv) {
    auto bytes = ByteView(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    return Base64::Encode(EncryptAES(bytes, key, iv));
}

std::string EncryptUtils::DecryptTextAES(std::string_view text, ByteView key) {
    // Tested before decoding, so a wrong key length is reported as such even when the text is bad
    // too.
    CheckKey(key);
    auto data = Base64::Decode(text);
    // Empty text passes this line as zero bytes, then fails the size test of both layouts.
    if (!data || data->size() > static_cast<std::size_t>(INT_MAX)) VerificationFailed();
    try {
        auto plain = DecryptAES(*data, key);
        return std::string(plain.begin(), plain.end());
    } catch (const InvalidDataException&) {
        // Not an envelope under this key; the value may be in the older layout.
    }
    return DecryptOlderLayout(*data, key);
}

} // namespace Ostrel::Cryptography
