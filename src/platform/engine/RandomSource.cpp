#include "platform/engine/RandomSource.h"

#include <cstdint>

namespace Platform {

RandomSource::RandomSource() { Seed(std::random_device{}()); }

void RandomSource::Seed(std::uint32_t seed) {
    seed_ = seed;
    generator_.seed(seed);
}

double RandomSource::Value() {
    // 27 high bits of one draw and 26 of the next make a 53-bit fraction, as a double holds.
    const std::uint64_t high = generator_() >> 5;
    const std::uint64_t low = generator_() >> 6;
    return static_cast<double>((high << 26) | low) * (1.0 / 9007199254740992.0);
}

double RandomSource::Range(double min, double max) { return min + (max - min) * Value(); }

int RandomSource::Range(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - min);
    // Draws above the largest multiple of the span are thrown away, so every value is as likely.
    const std::uint64_t range = std::uint64_t{1} << 32;
    const std::uint64_t limit = range - range % span;
    std::uint64_t draw = generator_();
    while (draw >= limit) draw = generator_();
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(draw % span));
}

} // namespace Platform
