// Cross-checks the envelope with the openssl command-line tool as an independent peer: what
// EncryptUtils seals, openssl verifies and opens; what openssl seals, EncryptUtils opens.
#include "framework/cryptography/Base64.h"
#include "framework/cryptography/EncryptUtils.h"
#include "framework/exceptions/Exceptions.h"
#include "support/ChildProcess.h"

#include "ByteHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>

namespace Ostrel::Cryptography {
namespace {

using Bytes = EncryptUtils::Bytes;
namespace fs = std::filesystem;

// Writes the high nibble first, so byte 0xFB becomes "fb", the form in which keys and IVs go on
// the openssl command line.
std::string Hex(const Bytes& bytes) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (auto b : bytes) {
        out.push_back(digits[b >> 4]);
        out.push_back(digits[b & 15]);
    }
    return out;
}

// The range is half-open: Slice(envelope, 32, 48) gives the 16 bytes at 32 to 47. Nothing checks
// the bounds, so the input must hold at least `to` bytes.
Bytes Slice(const Bytes& bytes, std::size_t from, std::size_t to) {
    return Bytes(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.begin() + static_cast<std::ptrdiff_t>(to));
}

class EncryptUtilsPeerTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "encrypt-peer-XXXXXX").string();
        // mkdtemp replaces the six X characters inside pattern itself, so pattern holds the real
        // directory name only after this call.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        // The error_code overload does not report a failed removal by throwing, and the empty
        // check covers a SetUp that stopped before dir_ was set.
        std::error_code ignored;
        if (!dir_.empty()) fs::remove_all(dir_, ignored);
    }

    std::string WriteFile(const std::string& name, const Bytes& bytes) {
        fs::path path = dir_ / name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before openssl is started on the file.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                    static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }

    Bytes ReadFile(const std::string& name) {
        std::ifstream in(dir_ / name, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }

    // Runs openssl with the arguments; fails the test unless it exits 0. Returns its output.
    Bytes Openssl(std::vector<std::string> args) {
        // The program name becomes the first argument, and the joined line below puts the full
        // command into any failure message.
        args.insert(args.begin(), "openssl");
        auto result = TestSupport::RunChild(args, {}, std::chrono::seconds(20));
        std::string line;
        for (const auto& a : args) line += a + " ";
        EXPECT_TRUE(result.started) << line << result.errors;
        EXPECT_FALSE(result.timedOut) << line;
        EXPECT_EQ(result.exitCode, 0) << line << result.errors;
        return TestBytes::Of(result.output);
    }

    Bytes OpensslHmac(const Bytes& key, const std::string& file) {
        // The key goes in as hex because its raw bytes could include a NUL, which a command-line
        // argument cannot carry. With -binary the result is the bare 32-byte tag, directly
        // comparable with the envelope's first bytes.
        return Openssl({"dgst", "-sha256", "-mac", "HMAC", "-macopt", "hexkey:" + Hex(key), "-binary", file});
    }

    // Members initialise in declaration order, so random has to stay above key, which draws from
    // it.
    std::mt19937 random{4711};
    Bytes key = TestBytes::Random(32, random);
    fs::path dir_;
};

// The sizes cover the padding cases: 0 bytes, 5 and 10 bytes within a block, 16 and 48 bytes that
// end on a block boundary and so gain a whole padding block, and 1000 bytes over many blocks.
std::vector<Bytes> Plaintexts(std::mt19937& random) {
    return {Bytes{}, TestBytes::Of("hello"), TestBytes::Of("exactly 16 bytes"), TestBytes::Of("Jos\xC3\xA9 \xF0\x9F\x8E\xB0"),
            TestBytes::Random(1000, random), TestBytes::Random(48, random)};
}

TEST_F(EncryptUtilsPeerTest, SealedByEncryptUtilsOpensWithOpenssl) {
    for (const Bytes& plain : Plaintexts(random)) {
        Bytes envelope = EncryptUtils::EncryptAES(plain, key);
        // The envelope is a 32-byte tag, a 16-byte IV, then the ciphertext. "hello" pads to one
        // block, so its envelope is 64 bytes and its ciphertext is bytes 48 to 63.
        Bytes tag = Slice(envelope, 0, 32), iv = Slice(envelope, 32, 48), ciphertext = Slice(envelope, 48, envelope.size());

        // The tag covers the IV as well as the ciphertext, in that order; openssl has to arrive at
        // the same value from the joined bytes.
        EXPECT_EQ(OpensslHmac(key, WriteFile("signed", TestBytes::Join({iv, ciphertext}))), tag);
        std::string ctFile = WriteFile("ciphertext", ciphertext);
        EXPECT_EQ(Openssl({"enc", "-d", "-aes-256-cbc", "-K", Hex(key), "-iv", Hex(iv), "-in", ctFile}), plain);
    }
}

TEST_F(EncryptUtilsPeerTest, TextFormIsBase64ThatOpensslDecodes) {
    std::string sealed = EncryptUtils::EncryptTextAES("player-8c1f", key);
    std::string file = WriteFile("text", TestBytes::Of(sealed + "\n"));
    // The -A option makes openssl treat the Base64 as one unbroken line, which is how
    // EncryptTextAES writes it.
    Bytes envelope = Openssl({"base64", "-d", "-A", "-in", file});
    EXPECT_EQ(envelope, *Base64::Decode(sealed));
    Bytes iv = Slice(envelope, 32, 48);
    std::string ctFile = WriteFile("ciphertext", Slice(envelope, 48, envelope.size()));
    EXPECT_EQ(Openssl({"enc", "-d", "-aes-256-cbc", "-K", Hex(key), "-iv", Hex(iv), "-in", ctFile}),
              TestBytes::Of("player-8c1f"));
}

TEST_F(EncryptUtilsPeerTest, SealedByOpensslOpensWithEncryptUtils) {
    for (const Bytes& plain : Plaintexts(random)) {
        Bytes iv = TestBytes::Random(16, random);
        std::string plainFile = WriteFile("plain", plain);
        Openssl({"enc", "-aes-256-cbc", "-K", Hex(key), "-iv", Hex(iv), "-in", plainFile, "-out",
                 (dir_ / "sealed").string()});
        Bytes ciphertext = ReadFile("sealed");
        // The tag is computed last, over the IV and the finished ciphertext, and then placed in
        // front of both.
        Bytes tag = OpensslHmac(key, WriteFile("signed", TestBytes::Join({iv, ciphertext})));
        Bytes envelope = TestBytes::Join({tag, iv, ciphertext});

        EXPECT_EQ(EncryptUtils::DecryptAES(envelope, key), plain);
        std::string envelopeFile = WriteFile("envelope", envelope);
        Bytes base64 = Openssl({"base64", "-A", "-in", envelopeFile});
        std::string asText(base64.begin(), base64.end());
        while (!asText.empty() && (asText.back() == '\n' || asText.back() == '\r')) asText.pop_back();
        // The trimmed text is used here because Base64::Decode refuses a trailing line break.
        EXPECT_EQ(EncryptUtils::DecryptTextAES(asText, key), std::string(plain.begin(), plain.end()));

        // The envelope is intact, so the different key alone has to cause the refusal.
        Bytes otherKey = TestBytes::Random(32, random);
        EXPECT_THROW(EncryptUtils::DecryptAES(envelope, otherKey), Exceptions::InvalidDataException);
    }
}

TEST_F(EncryptUtilsPeerTest, OlderLayoutSealedByOpensslOpens) {
    for (std::string payload : {std::string("legacy user 42"), std::string(""), std::string(700, 'q')}) {
        auto size = static_cast<std::uint32_t>(payload.size());
        // The length is stored as four bytes, lowest first: 700 is 0x02BC and becomes BC 02 00 00.
        Bytes length{static_cast<std::uint8_t>(size), static_cast<std::uint8_t>(size >> 8),
                     static_cast<std::uint8_t>(size >> 16), static_cast<std::uint8_t>(size >> 24)};
        // The digest input is payload then length, while the encrypted body below is length,
        // digest, payload.
        Bytes digest = Openssl({"dgst", "-sha1", "-binary", WriteFile("digested", TestBytes::Join({TestBytes::Of(payload), length}))});
        ASSERT_EQ(digest.size(), 20u);
        Bytes iv = TestBytes::Random(16, random);

        // Only the length field varies between calls; digest, payload and IV are captured, so the
        // second call differs from the accepted first one in that field alone.
        auto seal = [&](const Bytes& lengthField) {
            std::string plainFile = WriteFile("legacy", TestBytes::Join({lengthField, digest, TestBytes::Of(payload)}));
            Openssl({"enc", "-aes-256-cbc", "-K", Hex(key), "-iv", Hex(iv), "-in", plainFile, "-out",
                     (dir_ / "legacy-sealed").string()});
            return Base64::Encode(TestBytes::Join({iv, ReadFile("legacy-sealed")}));
        };
        EXPECT_EQ(EncryptUtils::DecryptTextAES(seal(length), key), payload);

        Bytes tooLarge = length;
        // Raising the lowest byte adds exactly one without a carry for these sizes: 14 becomes 15,
        // 0 becomes 1, and 700 goes from BC to BD in its first byte.
        tooLarge[0] = static_cast<std::uint8_t>(tooLarge[0] + 1);
        try {
            EncryptUtils::DecryptTextAES(seal(tooLarge), key);
            ADD_FAILURE() << "a length field one too large was accepted";
        } catch (const Exceptions::InvalidDataException& e) {
            EXPECT_STREQ(e.what(), "Decryption fail. Verification failed. Input length mismatch.");
        }
    }
}

} // namespace
} // namespace Ostrel::Cryptography
