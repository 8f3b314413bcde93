/*
 * Tests the sealed envelope of EncryptUtils in its byte and Base64 text forms, and the older
 * layout that only the text form reads. Cbc, Hmac and Sha1 call OpenSSL directly, so expected
 * envelopes and deliberately malformed ones are built without the code under test; OlderLayout
 * combines Cbc and Sha1 into a complete older value. ErrorOf turns a raised exception into its
 * text, which lets the failure tests compare exact messages. The fixture is built anew for each
 * test from a fixed seed, so a test starts with the same keys and IV on every run.
 */
#include "framework/cryptography/EncryptUtils.h"

#include "framework/cryptography/Base64.h"
#include "framework/exceptions/Exceptions.h"

#include "ByteHelpers.h"

#include <gtest/gtest.h>
#include <openssl/evp.h>

#include <functional>
#include <random>

namespace Ostrel::Cryptography {
namespace {

using Bytes = EncryptUtils::Bytes;
using Exceptions::ArgumentException;
using Exceptions::InvalidDataException;

// This text is a prefix of kLengthMismatch, so a check that an error starts with it accepts both
// messages, while an equality check tells them apart.
constexpr const char* kVerificationFailed = "Decryption fail. Verification failed.";
constexpr const char* kLengthMismatch = "Decryption fail. Verification failed. Input length mismatch.";

// The error text a call raises, "" when it raises nothing, "other" for a foreign error.
template <class E>
std::string ErrorOf(const std::function<void()>& call) {
    // E has to be given explicitly, and the catch-all maps a different exception type to "other",
    // so an error of the wrong class fails the comparison instead of ending the test.
    try {
        call();
    } catch (const E& e) {
        return e.what();
    } catch (...) {
        return "other";
    }
    return "";
}

// Independent AES-256-CBC for building test inputs; padding optional.
Bytes Cbc(const Bytes& plain, const Bytes& key, const Bytes& iv, bool pad) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // Padding adds at most one 16-byte block, so this is enough room; the real size is set once
    // both lengths are known.
    Bytes out(plain.size() + 16);
    int a = 0, b = 0;
    EXPECT_EQ(EVP_EncryptInit_ex(ctx, EVP_aes_256_cbc(), nullptr, key.data(), iv.data()), 1);
    // With padding off the plaintext must be a multiple of 16 bytes, or the final step fails and
    // the expectation below reports it.
    EVP_CIPHER_CTX_set_padding(ctx, pad ? 1 : 0);
    EXPECT_EQ(EVP_EncryptUpdate(ctx, out.data(), &a, plain.data(), static_cast<int>(plain.size())), 1);
    // The final block goes right after the a bytes already written, and b counts what it adds.
    EXPECT_EQ(EVP_EncryptFinal_ex(ctx, out.data() + a, &b), 1);
    EVP_CIPHER_CTX_free(ctx);
    out.resize(static_cast<std::size_t>(a + b));
    return out;
}

Bytes Hmac(const Bytes& key, const Bytes& data) {
    Bytes out(32);
    std::size_t n = 0;
    EXPECT_NE(EVP_Q_mac(nullptr, "HMAC", nullptr, "SHA256", nullptr, key.data(), key.size(),
                        data.data(), data.size(), out.data(), out.size(), &n),
              nullptr);
    return out;
}

Bytes Sha1(const Bytes& data) {
    Bytes out(20);
    unsigned int n = 0;
    EXPECT_EQ(EVP_Digest(data.data(), data.size(), out.data(), &n, EVP_sha1(), nullptr), 1);
    return out;
}

// The cast keeps the low 32 bits, so -1 and 0xFFFFFFFF both become FF FF FF FF, and 5 becomes 05
// 00 00 00.
Bytes LittleEndian(std::int64_t value) {
    auto v = static_cast<std::uint32_t>(value);
    return {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8),
            static_cast<std::uint8_t>(v >> 16), static_cast<std::uint8_t>(v >> 24)};
}

// A value in the older layout: Base64 of IV | CBC(length | SHA-1(payload | length) | payload).
std::string OlderLayout(std::string_view payload, const Bytes& key, const Bytes& iv,
                        std::optional<std::int64_t> lengthField = std::nullopt, bool spoilDigest = false) {
    Bytes body = TestBytes::Of(payload);
    Bytes length = LittleEndian(lengthField.value_or(static_cast<std::int64_t>(payload.size())));
    // The digest is taken over the length field actually stored, even a false one. A wrong length
    // therefore comes with a matching digest, and the length itself is what has to be caught.
    Bytes digest = Sha1(TestBytes::Join({body, length}));
    // Flipping one bit of the last digest byte leaves length and payload correct, which isolates
    // the digest check.
    if (spoilDigest) digest[19] ^= 1;
    return Base64::Encode(TestBytes::Join({iv, Cbc(TestBytes::Join({length, digest, body}), key, iv, true)}));
}

class EncryptUtilsTest : public ::testing::Test {
protected:
    // The declaration order fixes which draws each value gets; random must come first, and moving
    // the others changes the keys and IV used by the tests.
    std::mt19937 random{20261226};
    Bytes key = TestBytes::Random(32, random);
    Bytes otherKey = TestBytes::Random(32, random);
    Bytes iv = TestBytes::Random(16, random);
};

TEST_F(EncryptUtilsTest, RoundTripsBytesOfEveryLength) {
    for (std::size_t n : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 100u, 4096u}) {
        Bytes plain = TestBytes::Random(n, random);
        Bytes envelope = EncryptUtils::EncryptAES(plain, key);
        // The 48 bytes are tag and IV. The padding always adds 1 to 16 bytes, so 15 bytes give 48
        // + 16 = 64, while 16 bytes need a second block and give 80.
        EXPECT_EQ(envelope.size(), 48 + (n / 16 + 1) * 16) << n;
        EXPECT_EQ(EncryptUtils::DecryptAES(envelope, key), plain) << n;
    }
}

TEST_F(EncryptUtilsTest, EmptyPlaintextMakesSixtyFourBytes) {
    Bytes envelope = EncryptUtils::EncryptAES({}, key);
    EXPECT_EQ(envelope.size(), 64u);
    EXPECT_TRUE(EncryptUtils::DecryptAES(envelope, key).empty());
}

TEST_F(EncryptUtilsTest, EnvelopeIsTagThenIvThenCiphertext) {
    Bytes plain = TestBytes::Of("cached user id 12345");
    Bytes envelope = EncryptUtils::EncryptAES(plain, key, iv);
    Bytes givenIv(envelope.begin() + 32, envelope.begin() + 48);
    Bytes ciphertext(envelope.begin() + 48, envelope.end());
    EXPECT_EQ(givenIv, iv);
    // The given IV makes the result predictable, so each part can be compared with the one built
    // through OpenSSL.
    EXPECT_EQ(ciphertext, Cbc(plain, key, iv, true));
    EXPECT_EQ(Bytes(envelope.begin(), envelope.begin() + 32), Hmac(key, TestBytes::Join({iv, ciphertext})));
    EXPECT_EQ(EncryptUtils::EncryptAES(plain, key, iv), envelope);
}

TEST_F(EncryptUtilsTest, FreshIvEachTime) {
    Bytes plain = TestBytes::Of("same text");
    Bytes a = EncryptUtils::EncryptAES(plain, key);
    Bytes b = EncryptUtils::EncryptAES(plain, key);
    EXPECT_NE(a, b);
    // The IVs themselves are compared, because differing envelopes alone would not show where the
    // difference comes from.
    EXPECT_NE(Bytes(a.begin() + 32, a.begin() + 48), Bytes(b.begin() + 32, b.begin() + 48));
    EXPECT_EQ(EncryptUtils::DecryptAES(a, key), plain);
    EXPECT_EQ(EncryptUtils::DecryptAES(b, key), plain);
    std::string ta = EncryptUtils::EncryptTextAES("same text", key);
    std::string tb = EncryptUtils::EncryptTextAES("same text", key);
    EXPECT_NE(ta, tb);
    EXPECT_EQ(EncryptUtils::DecryptTextAES(ta, key), "same text");
    EXPECT_EQ(EncryptUtils::DecryptTextAES(tb, key), "same text");
}

TEST_F(EncryptUtilsTest, TextFormIsBase64OfTheByteForm) {
    std::string text = "Jos\xC3\xA9 \xF0\x9F\x8E\xB0 \"quoted\"";
    std::string sealed = EncryptUtils::EncryptTextAES(text, key, iv);
    // The same IV on both sides is what makes the two forms comparable; with fresh IVs they would
    // differ.
    EXPECT_EQ(sealed, Base64::Encode(EncryptUtils::EncryptAES(TestBytes::Of(text), key, iv)));
    EXPECT_EQ(EncryptUtils::DecryptTextAES(sealed, key), text);
    EXPECT_EQ(EncryptUtils::DecryptTextAES(EncryptUtils::EncryptTextAES("", key), key), "");
}

TEST_F(EncryptUtilsTest, ArgumentLengthsAreCheckedIvFirst) {
    struct Row {
        std::size_t keyLength;
        std::optional<std::size_t> ivLength;
        const char* error;
    };
    // The row {31, 15} has both lengths wrong and expects the nonce message, which fixes the order
    // of the checks. The last row is valid and expects no error.
    const Row rows[] = {
        {31, std::nullopt, "Key must be of length 32"},
        {33, std::nullopt, "Key must be of length 32"},
        {0, std::nullopt, "Key must be of length 32"},
        {32, 15, "Nonce must be of length 16"},
        {32, 17, "Nonce must be of length 16"},
        {32, 0, "Nonce must be of length 16"},
        {31, 15, "Nonce must be of length 16"},
        {31, 16, "Key must be of length 32"},
        {32, 16, ""},
    };
    for (const auto& row : rows) {
        Bytes k = TestBytes::Random(row.keyLength, random);
        std::optional<Bytes> v;
        if (row.ivLength) v = TestBytes::Random(*row.ivLength, random);
        // The view is made from v, which is declared in the same loop step and so outlives both
        // calls below.
        auto ivView = v ? std::optional<EncryptUtils::ByteView>(*v) : std::nullopt;
        EXPECT_EQ(ErrorOf<ArgumentException>([&] { EncryptUtils::EncryptAES(TestBytes::Of("x"), k, ivView); }), row.error);
        EXPECT_EQ(ErrorOf<ArgumentException>([&] { EncryptUtils::EncryptTextAES("x", k, ivView); }), row.error);
    }
    // This envelope is valid, so the key length is the only reason for the refusals below.
    Bytes envelope = EncryptUtils::EncryptAES(TestBytes::Of("x"), key);
    for (std::size_t n : {0u, 16u, 31u, 33u, 64u}) {
        Bytes k = TestBytes::Random(n, random);
        EXPECT_EQ(ErrorOf<ArgumentException>([&] { EncryptUtils::DecryptAES(envelope, k); }), "Key must be of length 32");
        EXPECT_EQ(ErrorOf<ArgumentException>([&] { EncryptUtils::DecryptTextAES(Base64::Encode(envelope), k); }),
                  "Key must be of length 32");
    }
}

TEST_F(EncryptUtilsTest, EverySingleBitFlipFailsVerification) {
    Bytes envelope = EncryptUtils::EncryptAES(TestBytes::Of("twenty bytes of text"), key);
    // The 20-byte text pads to 32 bytes, so the envelope has 80 bytes and the loop makes 640
    // flips, covering tag, IV and ciphertext.
    for (std::size_t bit = 0; bit < envelope.size() * 8; ++bit) {
        Bytes altered = envelope;
        // Bit 13, for example, lies in byte 1 and uses the mask 1 << 5, which is 0x20.
        altered[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
        ASSERT_EQ(ErrorOf<InvalidDataException>([&] { EncryptUtils::DecryptAES(altered, key); }), kVerificationFailed)
            << "bit " << bit;
        // The text form falls back to the older layout, which may refuse with its own text.
        std::string error = ErrorOf<InvalidDataException>(
            [&] { EncryptUtils::DecryptTextAES(Base64::Encode(altered), key); });
        // Searching backwards from position 0 can match only at the start, so this is a prefix
        // test that also allows the length mismatch text.
        ASSERT_EQ(error.rfind(kVerificationFailed, 0), 0u) << "bit " << bit << ": " << error;
    }
}

TEST_F(EncryptUtilsTest, TruncatedOrExtendedEnvelopesFailVerification) {
    Bytes envelope = EncryptUtils::EncryptAES(TestBytes::Of("a value long enough for two blocks"), key);
    // The 34-byte text makes a 96-byte envelope, so the cuts run from 0 to 95 bytes and end inside
    // the tag, inside the IV, at their borders and inside the ciphertext.
    for (std::size_t n = 0; n < envelope.size(); ++n) {
        // An exact-size copy, so a sanitizer sees any read beyond the data.
        Bytes cut(envelope.begin(), envelope.begin() + static_cast<std::ptrdiff_t>(n));
        ASSERT_EQ(ErrorOf<InvalidDataException>([&] { EncryptUtils::DecryptAES(cut, key); }), kVerificationFailed) << n;
        std::string error = ErrorOf<InvalidDataException>([&] { EncryptUtils::DecryptTextAES(Base64::Encode(cut), key); });
        ASSERT_EQ(error.rfind(kVerificationFailed, 0), 0u) << n << ": " << error;
    }
    // Adding 16 bytes leaves the ciphertext a whole number of blocks, so its length gives no
    // reason to refuse it; 1 and 15 break the block size.
    for (std::size_t extra : {1u, 15u, 16u}) {
        Bytes longer = envelope;
        longer.resize(envelope.size() + extra, 0);
        EXPECT_EQ(ErrorOf<InvalidDataException>([&] { EncryptUtils::DecryptAES(longer, key); }), kVerificationFailed);
    }
}

TEST_F(EncryptUtilsTest, WrongKeyFailsVerification) {
    Bytes envelope = EncryptUtils::EncryptAES(TestBytes::Of("secret"), key);
    EXPECT_EQ(ErrorOf<InvalidDataException>([&] { EncryptUtils::DecryptAES(envelope, otherKey); }), kVerificationFailed);
}

TEST_F(EncryptUtilsTest, BadPaddingBehindAValidTagReadsLikeATagFailure) {
    // Whole blocks without padding, tagged correctly: the last byte is no valid PKCS#7 pad.
    for (std::uint8_t last : {std::uint8_t{0x00}, std::uint8_t{0x11}, std::uint8_t{0xFF}}) {
        // These are 31 characters, so the byte appended next completes two blocks and sits where
        // the pad count is read. A count must be 1 to 16, which 0, 17 and 255 are not.
        Bytes plain = TestBytes::Of("0123456789abcdef0123456789abcde");
        plain.push_back(last);
        Bytes ciphertext = Cbc(plain, key, iv, false);
        // The tag is correct for this ciphertext, so the refusal has to come from the padding, yet
        // the message must be the same as for a bad tag.
        Bytes envelope = TestBytes::Join({Hmac(key, TestBytes::Join({iv, ciphertext})), iv, ciphertext});
        EXPECT_EQ(ErrorOf<InvalidDataException>([&] { EncryptUtils::DecryptAES(envelope, key); }), kVerificationFailed);
        std::string error = ErrorOf<InvalidDataException>(
            [&] { EncryptUtils::DecryptTextAES(Base64::Encode(envelope), key); });
        EXPECT_EQ(error.rfind(kVerificationFailed, 0), 0u) << error;
    }
    // A pad byte that claims more than it has ("02" after a non-"02" byte).
    Bytes plain(16, 'a');
    // A count of 2 needs the last two bytes to be 02, but the one before is 'a'. The count is in
    // range here, so checking the range alone would not catch it.
    plain[15] = 0x02;
    Bytes ciphertext = Cbc(plain, key, iv, false);
    Bytes envelope = TestBytes::Join({Hmac(key, TestBytes::Join({iv, ciphertext})), iv, ciphertext});
    EXPECT_EQ(ErrorOf<InvalidDataException>([&] { EncryptUtils::DecryptAES(envelope, key); }), kVerificationFailed);
}

TEST_F(EncryptUtilsTest, BadTextInputFailsVerification) {
    // The list mixes text that is not strict Base64, such as "abc" or the one ending in a line
    // break, with text that decodes to too few bytes: "QUJD" gives only three.
    const char* texts[] = {"", "abc", "@@@@", "YWJj\n", "====", "not base64 at all!", "QUJD",
                           "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"};
    for (const char* text : texts)
        EXPECT_EQ(ErrorOf<InvalidDataException>([&] { EncryptUtils::DecryptTextAES(text, key); }), kVerificationFailed)
            << '"' << text << '"';
}

TEST_F(EncryptUtilsTest, ReadsTheOlderLayout) {
    for (std::string payload : {std::string(""), std::string("abc"), std::string("exactly-8"),
                                std::string(1000, 'z'), std::string("Jos\xC3\xA9")}) {
        // No length is passed, so OlderLayout stores the payload's true size. The empty payload
        // still carries the 24 bytes of length and digest.
        EXPECT_EQ(EncryptUtils::DecryptTextAES(OlderLayout(payload, key, iv), key), payload);
    }
}

TEST_F(EncryptUtilsTest, OlderLayoutFailures) {
    struct Row {
        std::optional<std::int64_t> lengthField;
        bool spoilDigest;
        const char* error;
    };
    // The payload is "hello", so the true length is 5. The rows reach past both ends of the signed
    // 32-bit range, and 0xFFFFFFFF is stored as the same four bytes as -1. The last row keeps the
    // true length and spoils the digest instead, which gives the shorter message.
    const Row rows[] = {
        {6, false, kLengthMismatch},           // one too large
        {4, false, kLengthMismatch},           // one too small
        {-1, false, kLengthMismatch},
        {INT32_MIN, false, kLengthMismatch},
        {INT32_MAX, false, kLengthMismatch},
        {0xFFFFFFFFll, false, kLengthMismatch},
        {std::nullopt, true, kVerificationFailed},
    };
    for (const auto& row : rows) {
        std::string text = OlderLayout("hello", key, iv, row.lengthField, row.spoilDigest);
        EXPECT_EQ(ErrorOf<InvalidDataException>([&] { EncryptUtils::DecryptTextAES(text, key); }), row.error);
    }
    // Plain bytes too short to hold the length and digest.
    for (std::size_t n : {0u, 3u, 4u, 23u}) {
        Bytes plain = TestBytes::Random(n, random);
        std::string text = Base64::Encode(TestBytes::Join({iv, Cbc(plain, key, iv, true)}));
        EXPECT_EQ(ErrorOf<InvalidDataException>([&] { EncryptUtils::DecryptTextAES(text, key); }), kVerificationFailed) << n;
    }
    // Under another key the padding almost surely fails; either way it is refused.
    std::string error = ErrorOf<InvalidDataException>(
        [&] { EncryptUtils::DecryptTextAES(OlderLayout("hello", key, iv), otherKey); });
    EXPECT_EQ(error.rfind(kVerificationFailed, 0), 0u) << error;
    // The byte forms never read the older layout.
    auto older = Base64::Decode(OlderLayout("hello", key, iv));
    // Its 29 plain bytes pad to 32, so with the IV the value is 48 bytes long, which as an
    // envelope would leave no ciphertext after tag and IV.
    EXPECT_EQ(ErrorOf<InvalidDataException>([&] { EncryptUtils::DecryptAES(*older, key); }), kVerificationFailed);
}

TEST_F(EncryptUtilsTest, RandomInputOnlyEverRaisesInvalidData) {
    for (int round = 0; round < 2000; ++round) {
        // Lengths run from 0 to 129 bytes, so the junk falls on both sides of the 64-byte minimum
        // envelope.
        Bytes junk = TestBytes::Random(random() % 130, random);
        std::string text = Base64::Encode(junk);
        // Every seventh round overwrites one character with an arbitrary byte, so the text may
        // stop being Base64; junk itself stays as it was for the byte form.
        if (round % 7 == 0 && !text.empty()) text[random() % text.size()] = static_cast<char>(random());
        EXPECT_EQ(ErrorOf<InvalidDataException>([&] { EncryptUtils::DecryptAES(junk, key); }), kVerificationFailed);
        std::string error = ErrorOf<InvalidDataException>([&] { EncryptUtils::DecryptTextAES(text, key); });
        // The text form is held only to the prefix, since its fallback may end with either
        // message; "other" or an empty string would fail here.
        ASSERT_EQ(error.rfind(kVerificationFailed, 0), 0u) << error;
    }
}

} // namespace
} // namespace Ostrel::Cryptography
