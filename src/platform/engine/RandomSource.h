#pragma once
// The engine's random numbers, for what the client leaves to chance (when a lobby sound comes).
// Seeded from the system when made; tests fix the seed, and then every draw is known. The same
// seed gives the same draws with every compiler and standard library: draws are built here from
// the generator's raw output, not through the standard distributions, whose results the standard
// leaves to each library. Main thread only.
#include <cstdint>
#include <random>

namespace Platform {

class RandomSource {
public:
    // Seeded from the system's entropy source.
    RandomSource();
    explicit RandomSource(std::uint32_t seed) { Seed(seed); }

    // Starts the sequence of this seed again.
    void Seed(std::uint32_t seed);
    std::uint32_t CurrentSeed() const { return seed_; }

    // Uniform in [0, 1), in steps of 2^-53.
    double Value();
    // Uniform between the two bounds (min itself when they are equal; reversed bounds work the
    // same way).
    double Range(double min, double max);
    // Uniform over the whole numbers min to maxExclusive - 1; min when that range is empty.
    int Range(int min, int maxExclusive);

private:
    std::mt19937 generator_;
    std::uint32_t seed_ = 0;
};

} // namespace Platform
