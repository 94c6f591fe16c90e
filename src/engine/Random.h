#pragma once
// A seedable source of uniform random numbers. The game keeps two, one for game state and one
// for looks, so decorative draws never shift the state's sequence. The same seed gives the
// same numbers on every compiler and standard library: the generator (xoshiro256**) and every
// mapping to a range are our own.

#include <array>
#include <cstdint>

namespace engine {

class Random {
public:
    explicit Random(uint64_t seed) { Seed(seed); }

    // A seed that differs from run to run, for the real game.
    static uint64_t FreshSeed();

    void Seed(uint64_t seed);

    // Uniform in [minInclusive, maxExclusive), without modulo bias; minInclusive when the
    // range is empty.
    int32_t Range(int32_t minInclusive, int32_t maxExclusive);
    // Uniform in [0, 1), on a grid of 2^-24 so every value is exact in a float.
    float Value();
    // Uniform between a and b, both ends included (rounding can land on b), either order.
    float Range(float a, float b);

    // The raw 64 bits.
    uint64_t Next();

private:
    std::array<uint64_t, 4> state_{};
};

}  // namespace engine
