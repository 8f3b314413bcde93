/*
 * Builds a version 4 GUID text from 16 bytes drawn from std::random_device, four per draw.
 */
#include "framework/core/Guid.h"

#include <array>
#include <cstdint>
#include <random>

namespace Ostrel::Core {

std::string NewGuidText() {
    std::random_device source;
    std::array<std::uint8_t, 16> bytes;
    for (size_t i = 0; i < bytes.size(); i += 4) {
        std::uint32_t word = source();
        for (size_t j = 0; j < 4; ++j) bytes[i + j] = static_cast<std::uint8_t>(word >> (8 * j));
    }
    // Keeps the low four bits and fixes the high ones: 0xAB becomes 0x4B.
    bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40); // version 4
    bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80); // RFC 4122 variant
    static constexpr char kHex[] = "0123456789abcdef";
    std::string text;
    text.reserve(36);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Dashes before bytes 4, 6, 8 and 10, at two digits a byte, give 8-4-4-4-12.
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        text.push_back(kHex[bytes[i] >> 4]);
        text.push_back(kHex[bytes[i] & 0x0F]);
    }
    return text;
}

} // namespace Ostrel::Core
