#include "platform/bundles/Hash128.h"

#include <openssl/evp.h>

namespace Platform::Bundles {

namespace {
// Fetched once: EVP_md5() makes every digest look the algorithm up in the providers again, which
// costs more than hashing a short name. A fetched method is shared by every thread.
const EVP_MD* Md5() {
    static const EVP_MD* fetched = EVP_MD_fetch(nullptr, "MD5", nullptr);
    return fetched ? fetched : EVP_md5();
}
} // namespace

Hash128 Hash128::Of(std::string_view entryName) {
    Hash128 hash;
    unsigned int written = 0;
    if (EVP_Digest(entryName.data(), entryName.size(), hash.bytes.data(), &written, Md5(), nullptr) != 1 ||
        written != hash.bytes.size())
        hash.bytes.fill(0);
    return hash;
}

std::optional<Hash128> Hash128::FromHex(std::string_view hex) {
    if (hex.size() != 32) return std::nullopt;
    auto digit = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    Hash128 hash;
    for (std::size_t i = 0; i < 16; ++i) {
        int high = digit(hex[2 * i]), low = digit(hex[2 * i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        hash.bytes[i] = std::uint8_t(high * 16 + low);
    }
    return hash;
}

std::string Hash128::Hex() const {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (auto b : bytes) {
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 15]);
    }
    return out;
}

bool Hash128::IsZero() const {
    for (auto b : bytes)
        if (b) return false;
    return true;
}

} // namespace Platform::Bundles
