#pragma once
// A 128-bit cache key, written as 32 lower-case hex digits. Callers make it from the bundle's
// cache entry name (name and version), so a new version is a new key. Plain value, any thread.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Platform::Bundles {

struct Hash128 {
    std::array<std::uint8_t, 16> bytes{};

    // The key of an entry name (its MD5 digest: a key, not a check against tampering).
    static Hash128 Of(std::string_view entryName);
    // Exactly 32 hex digits, either case; none otherwise.
    static std::optional<Hash128> FromHex(std::string_view hex);

    std::string Hex() const;
    bool IsZero() const;

    friend bool operator==(const Hash128&, const Hash128&) = default;
    friend auto operator<=>(const Hash128&, const Hash128&) = default;
};

} // namespace Platform::Bundles
