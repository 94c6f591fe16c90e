#include "engine/Random.h"

#include <chrono>
#include <random>

namespace engine {

namespace {

uint64_t RotateLeft(uint64_t x, int k) {
    return (x << k) | (x >> (64 - k));
}

// Spreads one seed over the whole state, so similar seeds give unrelated sequences and no
// seed yields the all-zero state.
uint64_t SplitMix64(uint64_t& x) {
    uint64_t z = (x += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

}  // namespace

uint64_t Random::FreshSeed() {
    std::random_device device;
    uint64_t seed = (uint64_t{device()} << 32) ^ device();
    return seed ^
           static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
}

void Random::Seed(uint64_t seed) {
    for (uint64_t& word : state_) {
        word = SplitMix64(seed);
    }
}

uint64_t Random::Next() {
    const uint64_t result = RotateLeft(state_[1] * 5, 7) * 9;
    const uint64_t t = state_[1] << 17;
    state_[2] ^= state_[0];
    state_[3] ^= state_[1];
    state_[1] ^= state_[2];
    state_[0] ^= state_[3];
    state_[2] ^= t;
    state_[3] = RotateLeft(state_[3], 45);
    return result;
}

// Lemire's multiply-and-reject: the high half of a 32x32 product picks the value, and the few
// low halves that would favour some values are drawn again.
int32_t Random::Range(int32_t minInclusive, int32_t maxExclusive) {
    if (maxExclusive <= minInclusive) {
        return minInclusive;
    }
    const uint32_t span = static_cast<uint32_t>(int64_t{maxExclusive} - int64_t{minInclusive});
    uint64_t product = (Next() >> 32) * span;
    if (static_cast<uint32_t>(product) < span) {
        const uint32_t threshold = (0u - span) % span;
        while (static_cast<uint32_t>(product) < threshold) {
            product = (Next() >> 32) * span;
        }
    }
    return static_cast<int32_t>(int64_t{minInclusive} + static_cast<int64_t>(product >> 32));
}

float Random::Value() {
    return static_cast<float>(Next() >> 40) * 0x1.0p-24f;
}

float Random::Range(float a, float b) {
    return a + (b - a) * Value();
}

}  // namespace engine
