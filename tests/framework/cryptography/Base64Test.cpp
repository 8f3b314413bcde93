/*
 * Pins Base64 to the padded standard alphabet in both directions: fixed vectors, round trips over
 * random bytes, and a list of texts that Decode has to refuse with an empty optional rather than a
 * partial result.
 */
#include "framework/cryptography/Base64.h"

#include "ByteHelpers.h"

#include <gtest/gtest.h>

#include <random>

namespace Ostrel::Cryptography {
namespace {

TEST(Base64Test, KnownVectors) {
    struct Row {
        const char* plain;
        const char* encoded;
    };
    // The last row's bytes FB FF BF split into the six-bit values 62, 63, 62, 63, which makes it
    // the row that covers '+' and '/'.
    const Row rows[] = {
        {"", ""},         {"f", "Zg=="},         {"fo", "Zm8="},         {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
        {"\xFB\xFF\xBF", "+/+/"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(Base64::Encode(std::string_view(row.plain)), row.encoded);
        auto decoded = Base64::Decode(row.encoded);
        ASSERT_TRUE(decoded.has_value()) << row.encoded;
        EXPECT_EQ(*decoded, TestBytes::Of(row.plain));
    }
}

TEST(Base64Test, RoundTripsEveryLengthAndByte) {
    std::mt19937 random(7);
    for (std::size_t n = 0; n < 300; ++n) {
        auto bytes = TestBytes::Random(n, random);
        auto decoded = Base64::Decode(Base64::Encode(bytes));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, bytes);
    }
}

TEST(Base64Test, RefusesWhatIsNotStrictBase64) {
    const char* rejected[] = {
        "Zg",        "Zg=",      "Zm9vY",    "=",        "==",       "====",    "Z===",
        "Zg==Zg==",  "Zm=v",     "Zm9v\n",   " Zm9v",    "Zm9v ",    "Zm 9v",   "Zm9v\r\n",
        "Zm9-",      "Zm9_",     "Zm9v!A==", "Zm9\xC3\xA9", "Zm9v=",  "@@@@",
    };
    for (const char* text : rejected) EXPECT_FALSE(Base64::Decode(text).has_value()) << text;
    EXPECT_FALSE(Base64::Decode(std::string_view("Zg=\0", 4)).has_value());
    // The explicit length keeps the NULs in the view; as a plain C string this would end after
    // "Zm9v" and decode.
    EXPECT_FALSE(Base64::Decode(std::string_view("Zm9v\0\0\0\0", 8)).has_value());
}

} // namespace
} // namespace Ostrel::Cryptography
