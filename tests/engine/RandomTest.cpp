/*
 * Checks a seeded generator in two ways: exact sequences for given seeds, and the bounds and
 * evenness of the ranges drawn from it. The seeds are fixed, so the statistical checks give the
 * same result on each run and their tolerances are not a source of chance failures.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <vector>

#include "engine/Random.h"

namespace {

using engine::Random;

// Advances the caller's generator, so a second call carries on where the first one stopped.
std::vector<uint64_t> Draw(Random& random, int count) {
    std::vector<uint64_t> values;
    for (int i = 0; i < count; ++i) {
        values.push_back(random.Next());
    }
    return values;
}

TEST(RandomTest, ASeedFixesTheWholeSequence) {
    Random a(42);
    Random b(42);
    std::vector<uint64_t> first = Draw(a, 200);
    EXPECT_EQ(first, Draw(b, 200));
    // Seeding again after 200 draws has to bring the generator back to its start.
    a.Seed(42);
    EXPECT_EQ(first, Draw(a, 200));
    Random other(43);
    EXPECT_NE(first, Draw(other, 200));
}

// Reference values of xoshiro256** seeded through splitmix64, computed outside this code: a
// saved game replays the same draws whatever compiler or library built it.
TEST(RandomTest, MatchesTheReferenceGenerator) {
    Random random(42);
    EXPECT_EQ(Draw(random, 4), (std::vector<uint64_t>{0x15780b2e0c2ec716, 0x6104d9866d113a7e,
                                                      0xae17533239e499a1, 0xecb8ad4703b360a1}));
}

TEST(RandomTest, IntRangeStaysInBoundsAndReachesEveryValue) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    struct Case {
        int32_t min;
        int32_t maxExclusive;
    };
    // Spans of 1, 4, 7, 2 and 3 values, two of them at the ends of int32_t. With at most seven
    // values, 2000 draws leave practically no chance of one never coming up.
    const Case cases[] = {{0, 1}, {0, 4}, {-3, 4}, {kMax - 2, kMax}, {kMin, kMin + 3}};
    Random random(7);
    for (const Case& c : cases) {
        std::set<int32_t> seen;
        for (int i = 0; i < 2000; ++i) {
            int32_t value = random.Range(c.min, c.maxExclusive);
            ASSERT_GE(value, c.min);
            ASSERT_LT(value, c.maxExclusive);
            seen.insert(value);
        }
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(c.maxExclusive - c.min)) << c.min;
    }
    for (int i = 0; i < 2000; ++i) {
        // This span is 2^32 - 1, which does not fit in int32_t, so a width computed in signed 32
        // bits would overflow.
        int32_t value = random.Range(kMin, kMax);
        ASSERT_LT(value, kMax);
    }
}

TEST(RandomTest, EmptyIntRangeGivesItsMinimum) {
    Random random(1);
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.Range(5, 2), 5);
}

// A span of 3 * 2^30 is where a plain modulo (or a multiply without rejection) shows: a third
// of the values would come up half of the time.
TEST(RandomTest, IntRangeHasNoBiasOnAWideSpan) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int64_t kSpan = int64_t{3} << 30;
    Random random(2024);
    constexpr int kDraws = 30000;
    int lowThird = 0;
    int multiplesOfThree = 0;
    for (int i = 0; i < kDraws; ++i) {
        // The upper bound is -2147483648 + 3221225472 = 1073741824, which fits in int32_t although
        // the span does not. The offset is therefore taken in 64 bits.
        int64_t offset = int64_t{random.Range(kMin, static_cast<int32_t>(kMin + kSpan))} - kMin;
        // The two counts catch different mistakes: a plain modulo favours the lowest third, a
        // multiply without rejection favours the multiples of three. Either would push its share
        // from 1/3 to 1/2, far outside the 0.02 allowed.
        lowThird += offset < kSpan / 3;
        multiplesOfThree += offset % 3 == 0;
    }
    EXPECT_NEAR(lowThird / double(kDraws), 1.0 / 3.0, 0.02);
    EXPECT_NEAR(multiplesOfThree / double(kDraws), 1.0 / 3.0, 0.02);
}

TEST(RandomTest, SmallIntRangeIsEven) {
    Random random(99);
    int counts[3] = {};
    for (int i = 0; i < 30000; ++i) {
        ++counts[random.Range(0, 3)];
    }
    for (int count : counts) {
        EXPECT_NEAR(count, 10000, 500);
    }
}

TEST(RandomTest, FloatValuesStayInTheirInterval) {
    Random random(5);
    double sum = 0.0;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        float value = random.Value();
        ASSERT_GE(value, 0.0f);
        ASSERT_LT(value, 1.0f);
        sum += value;
        float between = random.Range(-2.5f, 4.0f);
        ASSERT_GE(between, -2.5f);
        // The upper end is allowed here, unlike for Value, because scaling a float just below 1
        // can round up to the bound.
        ASSERT_LE(between, 4.0f);
        float reversed = random.Range(3.0f, 1.0f);
        ASSERT_GE(reversed, 1.0f);
        ASSERT_LE(reversed, 3.0f);
    }
    EXPECT_NEAR(sum / kDraws, 0.5, 0.01);
    EXPECT_EQ(random.Range(2.0f, 2.0f), 2.0f);
}

}  // namespace
