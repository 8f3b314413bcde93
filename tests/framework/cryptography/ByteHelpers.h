/*
 * Builds byte vectors from a generator, from text or by concatenation, so tests can assemble
 * envelopes piece by piece.
 */
#pragma once
// Byte-building helpers shared by the envelope tests.
#include <cstdint>
#include <initializer_list>
#include <random>
#include <string_view>
#include <vector>

namespace Ostrel::Cryptography::TestBytes {

using Bytes = std::vector<std::uint8_t>;

inline Bytes Random(std::size_t n, std::mt19937& random) {
    Bytes out(n);
    // Keeps the low eight bits of one draw per byte, so a fixed seed gives repeatable bytes.
    for (auto& b : out) b = static_cast<std::uint8_t>(random());
    return out;
}

inline Bytes Of(std::string_view text) { return {text.begin(), text.end()}; }

inline Bytes Join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

} // namespace Ostrel::Cryptography::TestBytes
