/*
 * These unit tests pin the exact numbers that the economy rules produce: prices, affordable
 * levels, bonus payouts, station throughput and idle-income rewards. Two suites feed values
 * straight into the Rounding helpers. The rest take a fresh set of round balancing values from a
 * fixture, override a field where needed, build a GameProcess from it and compare its answers with
 * results worked out by hand. Floating-point results are compared with EXPECT_EQ, without a
 * tolerance, so the order of operations, the point at which a value is rounded and the use of
 * single or double precision are all part of what is checked.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "economy/Configuration.h"
#include "economy/GameProcess.h"
#include "economy/Rounding.h"

namespace {

using economy::Configuration;
using economy::GameProcess;
using economy::Location;
using economy::Rounding;

// Besides being the saturation limit, this is the answer for the next bonus level when no further
// bonus exists.
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();

// Small, hand-checkable balancing values; the shipped balancing file is content and may change.
Configuration MakeConfiguration() {
    Configuration c;
    c.general.baseInstantCoin = 500;
    c.general.instantCoinTime = 3600;

    c.kitchen.maxLevel = 100;
    c.kitchen.barrierStep = 5;
    c.kitchen.baseUnlockPrice = 50;
    c.kitchen.minSuperCashUnlock = 2;
    c.kitchen.maxSuperCashUnlock = 500;
    c.kitchen.baseCookingTime = 2.0f;
    c.kitchen.baseWalkingSpeed = 2.0f;
    // The two unlock factors multiply directly, while the upgrade factors below are percentages:
    // 1.5 means times 1.5 for each floor, but 15 means times 1.15 for each level.
    c.kitchen.unlockPriceFactor = 1.5f;
    c.kitchen.unlockBarrierFactor = 2.0f;
    c.kitchen.upgradePriceFactor = 15.0f;
    c.kitchen.upgradeBonusFactor = 3.0f;
    c.kitchen.transporterCapacityFactor = 2.0f;
    c.kitchen.bonusTransporterLevel = {10, 25};
    // Each pair is a bonus level and the diamonds it pays, listed in ascending level order, which
    // the bonus lookups rely on.
    c.kitchen.bonus = {{10, 1}, {25, 2}, {50, 4}};

    c.elevator.maxLevel = 100;
    c.elevator.baseUpgradePrice = 100;
    c.elevator.upgradePriceFactor = 15.0f;
    // The elevator and the restaurant share this value and the base price of 100, yet expect loads
    // of 250 and 150 at level 1, so mixing up their formulas shows at once.
    c.elevator.loadFactor = 150.0f;
    c.elevator.upgradeLoadBonusFactor = 10.0f;
    c.elevator.baseLoadingTime = 2.0f;
    c.elevator.baseMovementSpeed = 0.7f;
    c.elevator.movementSpeedFactor = 12.5f;
    c.elevator.bonus = {{5, 10}, {20, 30}};

    c.restaurant.maxLevel = 100;
    c.restaurant.baseUpgradePrice = 100;
    c.restaurant.upgradePriceFactor = 20.0f;
    c.restaurant.loadFactor = 150.0f;
    c.restaurant.upgradeLoadBonusFactor = 10.0f;
    c.restaurant.baseLoadingTime = 3.0f;
    c.restaurant.baseWalkingSpeed = 2.0f;
    c.restaurant.bonusWaiterLevel = {5, 15};
    c.restaurant.bonus = {{3, 7}};
    return c;
}

// Each test adjusts the configuration first and builds its GameProcess after, as the game does.
class GameProcessTest : public ::testing::Test {
protected:
    // GoogleTest constructs a new fixture object for each test, so an override made in one test
    // cannot leak into another.
    Configuration configuration = MakeConfiguration();
};

TEST(RoundingTest, RoundEvenSendsHalvesToTheEvenNeighbour) {
    EXPECT_EQ(Rounding::RoundEven(2.5), 2.0);
    EXPECT_EQ(Rounding::RoundEven(3.5), 4.0);
    EXPECT_EQ(Rounding::RoundEven(0.5), 0.0);
    EXPECT_EQ(Rounding::RoundEven(-2.5), -2.0);
    // This is the next double above 2.5, so it is no longer a tie and must go up to 3 rather than
    // to the even 2.
    EXPECT_EQ(Rounding::RoundEven(2.5000000000000004), 3.0);
    EXPECT_EQ(Rounding::RoundEven(-7.6), -8.0);
}

TEST(RoundingTest, RoundEven2KeepsTwoDecimalsAndLeavesHugeValuesAlone) {
    // 0.125 and 0.375 are exact in binary, so scaling by 100 gives true ties: 12.5 goes to 12 and
    // 37.5 to 38.
    EXPECT_EQ(Rounding::RoundEven2(0.125), 0.12);
    EXPECT_EQ(Rounding::RoundEven2(0.375), 0.38);
    EXPECT_EQ(Rounding::RoundEven2(-1.005), -1.0);  // -1.005 is a hair above -1.005 as a double
    EXPECT_EQ(Rounding::RoundEven2(12345.6789), 12345.68);
    // 1e16 + 2 scaled by 100 and back would not come back as itself.
    EXPECT_EQ(Rounding::RoundEven2(1e16 + 2.0), 1e16 + 2.0);
    // NaN compares unequal even to itself, so EXPECT_EQ could not check this.
    EXPECT_TRUE(std::isnan(Rounding::RoundEven2(std::nan(""))));
}

TEST(RoundingTest, TruncSaturatesAtTheInt32LimitsAndMapsNaNToZero) {
    struct Case {
        double value;
        int32_t expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Converting a double outside the int32 range is undefined behaviour in C++, so the limits
    // have to be handled before any cast. The rows sit on both sides of each edge: 2147483647.9
    // still truncates into range, while 2147483648.0 is the first value beyond it.
    const std::vector<Case> cases = {
        {2.9, 2},        {-2.9, -2},      {2147483647.9, kIntMax},  {2147483648.0, kIntMax},
        {3e9, kIntMax},  {inf, kIntMax},  {-2147483648.9, kIntMin}, {-2147483649.0, kIntMin},
        {-3e9, kIntMin}, {-inf, kIntMin}, {std::nan(""), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Rounding::Trunc(c.value), c.expected) << c.value;
    }
}

TEST_F(GameProcessTest, MaxLevelComesFromTheStationKind) {
    configuration.kitchen.maxLevel = 11;
    configuration.elevator.maxLevel = 22;
    configuration.restaurant.maxLevel = 33;
    const GameProcess process(configuration);
    EXPECT_EQ(process.GetMaxLevel(Location::Kitchen), 11);
    EXPECT_EQ(process.GetMaxLevel(Location::Elevator), 22);
    EXPECT_EQ(process.GetMaxLevel(Location::Restaurant), 33);
    // A value that matches none of the three stations falls back to the kitchen's maximum.
    EXPECT_EQ(process.GetMaxLevel(static_cast<Location>(7)), 11);
}

// The price is 50 x 1.5^floor x 2^(floor / 5) with an integer division, rounded once at the very
// end. Rounding before the barrier factor would change results: floor 5 would become 380 x 2 = 760
// instead of 759, and floor 10 would become 2883 x 4 = 11532 instead of 11533.
TEST_F(GameProcessTest, FloorPriceGrowsPerFloorAndJumpsAtEveryBarrier) {
    struct Case {
        int floor;
        double expected;
    };
    const std::vector<Case> cases = {
        {0, 50.0},     {1, 75.0}, {2, 112.0},  // 112.5, half to even
        {4, 253.0},                            // 253.125
        {5, 759.0},                            // 379.6875 x 2 at the first barrier
        {10, 11533.0},                         // 2883.251953125 x 4
    };
    const GameProcess process(configuration);
    for (const Case& c : cases) {
        EXPECT_EQ(process.GetFloorPrice(c.floor), c.expected) << "floor " << c.floor;
    }
}

// The two-argument overload divides the floor's price by the idle income per second and by 60,
// drops the fraction, and keeps the result between minSuperCashUnlock (2) and maxSuperCashUnlock
// (500).
TEST_F(GameProcessTest, DiamondFloorPriceIsWholeMinutesOfIdleIncomeWithinBounds) {
    const GameProcess process(configuration);
    // Floor 5 costs 759: 12.65 minutes of 1 per second.
    EXPECT_EQ(process.GetFloorPrice(5, 1.0), 12);
    EXPECT_EQ(process.GetFloorPrice(5, 0.0), 500);   // infinite minutes
    EXPECT_EQ(process.GetFloorPrice(5, 0.01), 500);  // 1265 minutes, above the upper bound
    EXPECT_EQ(process.GetFloorPrice(5, 1e12), 2);    // less than a minute
    // The income is chosen so that 759 takes 180 seconds to earn, which is 3 whole minutes and
    // inside both bounds.
    EXPECT_EQ(process.GetFloorPrice(5, 759.0 / 180.0), 3);
    configuration.kitchen.baseUnlockPrice = 0;
    const GameProcess freeFloors(configuration);
    EXPECT_EQ(freeFloors.GetFloorPrice(5, 0.0), 2);  // 0 / 0 is no minutes at all
}

// Going up from level n costs base x 1.15^n, and a multi-level step is the sum of those terms,
// rounded once before the reduction. From level 1, ten levels cost 115 x (1.15^10 - 1) / 0.15 =
// 2334.93, so 2335; one level from level 10 costs 100 x 1.15^10 = 404.56, so 405.
TEST_F(GameProcessTest, UpgradePriceSumsTheLevelsAndTakesTheReductionOff) {
    struct Case {
        int level;
        int step;
        int reduce;
        double expected;
    };
    const std::vector<Case> cases = {
        {1, 1, 0, 115.0},
        {1, 1, 20, 92.0},
        {1, 10, 0, 2335.0},
        {10, 1, 0, 405.0},
        {7, 0, 0, 0.0},
        {1, 1, 15, 97.75},  // not rounded after the reduction
        // 115 / -100 x 100 is a hair short of -115: the order of operations leaves 2^-46.
        {1, 1, 100, std::ldexp(1.0, -46)},
    };
    const GameProcess process(configuration);
    for (const Case& c : cases) {
        EXPECT_EQ(process.GetUpgradePrice(c.level, c.step, c.reduce, Location::Elevator, 0),
                  c.expected)
            << c.level << " +" << c.step << " -" << c.reduce << "%";
    }
}

TEST_F(GameProcessTest, UpgradePriceBaseDependsOnTheStationKind) {
    const GameProcess process(configuration);
    // A kitchen floor's base is its unlock price: floor 2 costs 112, so one level is 128.8.
    EXPECT_EQ(process.GetUpgradePrice(1, 1, 0, Location::Kitchen, 2), 129.0);
    EXPECT_EQ(process.GetUpgradePrice(1, 1, 0, Location::Kitchen, 0), 57.0);  // 50 x 1.15f
    // The restaurant has its own base and growth: 100 x 1.2.
    EXPECT_EQ(process.GetUpgradePrice(1, 1, 0, Location::Restaurant, 9), 120.0);
}

TEST_F(GameProcessTest, UpgradePriceUsesTheSinglePrecisionGrowthRatio) {
    const GameProcess process(configuration);
    // The gap between 1.15f and 1.15 is minute, but it compounds over some thirty powers until it
    // moves the rounded sum by a whole coin.
    EXPECT_EQ(process.GetUpgradePrice(29, 10, 0, Location::Elevator, 0), 116899.0);  // not 116900
    // 1.15f is a little below 1.15: 250 x 1.15f = 287.49999 gives 287, in double it would be 288.
    configuration.elevator.baseUpgradePrice = 250;
    const GameProcess dearer(configuration);
    EXPECT_EQ(dearer.GetUpgradePrice(1, 1, 0, Location::Elevator, 0), 287.0);
}

// The count is the geometric sum solved for the number of levels, cut to a whole number and capped
// at maxLevel - level. With 1000 cash and a first level of 115, log(1000 / 115 x 0.15 + 1) /
// log(1.15) = 5.97 gives 5. Cash equal to the price is enough, as 115 buys one level and 114 none.
TEST_F(GameProcessTest, MaxUpgradeLevelCountsAffordableLevelsUpToTheMaximum) {
    struct Case {
        double cash;
        int level;
        int maxLevel;
        int expected;
    };
    const std::vector<Case> cases = {
        {1000.0, 1, 100, 5}, {1000.0, 1, 6, 5},   {1000.0, 1, 4, 3},
        {114.0, 1, 100, 0},  {115.0, 1, 100, 1},  {0.0, 1, 100, 0},
        {-50.0, 1, 100, 0},  {1e300, 1, 100, 99}, {1000.0, 4, 4, 0},
    };
    for (const Case& c : cases) {
        // The cap comes from the configuration, not from an argument, so each row needs its own
        // GameProcess.
        configuration.elevator.maxLevel = c.maxLevel;
        const GameProcess process(configuration);
        EXPECT_EQ(process.GetMaxUpgradeLevel(c.cash, 0, c.level, Location::Elevator, 0), c.expected)
            << c.cash << " at level " << c.level << " of " << c.maxLevel;
    }
}

// This ties the logarithm to the summed price: five levels cost 775 and six cost 1007, so 1000
// must lie between them. A change to only one of the two formulas can break the agreement.
TEST_F(GameProcessTest, MaxUpgradeLevelAgreesWithTheExactPriceOfThatManyLevels) {
    const GameProcess process(configuration);
    const int levels = process.GetMaxUpgradeLevel(1000.0, 0, 1, Location::Elevator, 0);
    EXPECT_LE(process.GetUpgradePrice(1, levels, 0, Location::Elevator, 0), 1000.0);
    EXPECT_GT(process.GetUpgradePrice(1, levels + 1, 0, Location::Elevator, 0), 1000.0);
}

TEST_F(GameProcessTest, MaxUpgradeLevelAppliesReductionAndIgnoresFloorOutsideTheKitchen) {
    // 20% off makes the first level 92: 1000 / 92 x 0.15 + 1 = 2.63 gives 6 levels.
    const GameProcess process(configuration);
    EXPECT_EQ(process.GetMaxUpgradeLevel(1000.0, 20, 1, Location::Elevator, 0), 6);
    EXPECT_EQ(process.GetMaxUpgradeLevel(1000.0, 0, 1, Location::Elevator, 9),
              process.GetMaxUpgradeLevel(1000.0, 0, 1, Location::Elevator, 0));
    // Floor 10 costs 11533, so 1000 buys nothing there; on floor 0 the first level costs 57:
    // log(1000 / 57 x 0.15 + 1) / log(1.15) = 9.2.
    EXPECT_EQ(process.GetMaxUpgradeLevel(1000.0, 0, 1, Location::Kitchen, 10), 0);
    EXPECT_EQ(process.GetMaxUpgradeLevel(1000.0, 0, 1, Location::Kitchen, 0), 9);
}

TEST_F(GameProcessTest, LookedUpPowersGiveTheSameBitsAsComputedOnes) {
    // With no levels or floors to prepare for, every power is computed on the spot.
    Configuration bare = configuration;
    // The maximum level must not alter a price, so this process still has to answer for all levels
    // in the loops below.
    bare.kitchen.maxLevel = bare.elevator.maxLevel = bare.restaurant.maxLevel = -2;
    bare.kitchen.maxFloor = -1;
    const GameProcess computed(bare);
    configuration.kitchen.maxFloor = 12;
    const GameProcess prepared(configuration);
    for (const Location location : {Location::Kitchen, Location::Elevator, Location::Restaurant}) {
        // Past the prepared levels (100) and floors (12) as well.
        for (int level = 0; level <= 120; ++level) {
            for (const int step : {0, 1, 7}) {
                // The floor cycles through 0 to 14, which takes kitchen prices past the 12
                // prepared floors too.
                const int floor = level % 15;
                EXPECT_EQ(prepared.GetUpgradePrice(level, step, 5, location, floor),
                          computed.GetUpgradePrice(level, step, 5, location, floor))
                    << static_cast<int>(location) << " " << level << " +" << step;
            }
        }
    }
    // Negative floors lie below any table index and 13 to 15 lie above the prepared range; both
    // ends must match the computed power bit for bit.
    for (int floor = -2; floor <= 15; ++floor) {
        EXPECT_EQ(prepared.GetFloorPrice(floor), computed.GetFloorPrice(floor)) << floor;
    }
}

// The next bonus is strictly above the given level, while the last one may equal it: level 10
// gives 25 and 10. From the highest bonus level on, the last bonus reads as 0, not 50, so a 0 does
// not prove that no bonus has been reached.
TEST_F(GameProcessTest, BonusLookupsFollowTheSortedBonusLevels) {
    struct Case {
        int level;
        int next;
        int last;
    };
    // Kitchen bonus levels 10, 25, 50.
    const std::vector<Case> cases = {
        {0, 10, 0},   {9, 10, 0},   {10, 25, 10},     {24, 25, 10},
        {30, 50, 25}, {49, 50, 25}, {50, kIntMax, 0}, {80, kIntMax, 0},
    };
    const GameProcess process(configuration);
    for (const Case& c : cases) {
        EXPECT_EQ(process.GetNextBonusAtLevel(c.level, Location::Kitchen), c.next) << c.level;
        EXPECT_EQ(process.GetLastBonusAtLevel(c.level, Location::Kitchen), c.last) << c.level;
    }
    EXPECT_EQ(process.GetNextBonusAtLevel(5, Location::Elevator), 20);
    EXPECT_EQ(process.GetLastBonusAtLevel(5, Location::Elevator), 5);
    EXPECT_EQ(process.GetNextBonusAtLevel(2, Location::Restaurant), 3);
}

// The target level comes first and the current level second. Bonuses above the current level and
// up to and including the target are summed: from 9 to 25 pays 1 + 2 = 3, whereas from 10 to 11
// pays nothing because level 10 was already reached.
TEST_F(GameProcessTest, DiamondBonusPaysEveryBonusLevelReachedOrPassedOnce) {
    struct Case {
        int next;
        int current;
        int expected;
    };
    // Kitchen bonus levels 10, 25, 50 pay 1, 2 and 4 diamonds.
    const std::vector<Case> cases = {
        {25, 9, 3},  {24, 10, 0}, {10, 9, 1},  {11, 10, 0},
        {100, 0, 7}, {60, 50, 0}, {60, 51, 0}, {50, 49, 4},
    };
    const GameProcess process(configuration);
    for (const Case& c : cases) {
        EXPECT_EQ(process.GetDiamondBonus(c.next, c.current, Location::Kitchen), c.expected)
            << c.current << " -> " << c.next;
    }
    EXPECT_EQ(process.GetDiamondBonus(20, 1, Location::Elevator), 40);
    EXPECT_EQ(process.GetDiamondBonus(3, 2, Location::Restaurant), 7);
}

TEST_F(GameProcessTest, DiamondBonusSaturatesInsteadOfOverflowing) {
    configuration.kitchen.bonus = {{10, kIntMax}, {20, kIntMax}};
    const GameProcess process(configuration);
    // The two payouts add up to twice the int32 maximum. Signed overflow is undefined in C++, so
    // the sum has to be limited rather than wrapped.
    EXPECT_EQ(process.GetDiamondBonus(20, 0, Location::Kitchen), kIntMax);
}

TEST_F(GameProcessTest, EmptyBonusArrayReadsAsNoBonus) {
    configuration.elevator.bonus.clear();
    const GameProcess process(configuration);
    EXPECT_EQ(process.GetNextBonusAtLevel(1, Location::Elevator), kIntMax);
    EXPECT_EQ(process.GetLastBonusAtLevel(1, Location::Elevator), 0);
    EXPECT_EQ(process.GetDiamondBonus(10, 1, Location::Elevator), 0);
}

// Throughput is capacity / (capacity / loading speed x loading actions + twice the distance /
// walking speed). The first argument multiplies only the loading time; the walk there and back
// counts once. Only the final quotient is rounded.
TEST_F(GameProcessTest, TotalPerformanceIsCapacityOverTheWholeCycle) {
    const GameProcess process(configuration);
    // 10 / (10 / 5 x 1 + 4 / 2) = 2.5, to even.
    EXPECT_EQ(process.GetTotalPerformance(1, 2.0f, 2.0f, 5.0, 10.0), 2.0);
    // Two loading actions: 10 / (2 x 2 + 2) = 1.67.
    EXPECT_EQ(process.GetTotalPerformance(2, 2.0f, 2.0f, 5.0, 10.0), 2.0);
    // 30 / (3 + 2) = 6 and 30 / (6 + 2) = 3.75.
    EXPECT_EQ(process.GetTotalPerformance(1, 2.0f, 2.0f, 10.0, 30.0), 6.0);
    EXPECT_EQ(process.GetTotalPerformance(2, 2.0f, 2.0f, 10.0, 30.0), 4.0);
}

// A floor starts with one cook and gains one for each listed level reached, the level itself
// included: 10 gives the second cook and 25 the third.
TEST_F(GameProcessTest, KitchenGainsACookAtEveryBonusTransporterLevel) {
    struct Case {
        int level;
        int cooks;
    };
    const std::vector<Case> cases = {{1, 1}, {9, 1}, {10, 2}, {24, 2}, {25, 3}, {100, 3}};
    const GameProcess process(configuration);
    for (const Case& c : cases) {
        EXPECT_EQ(process.GetKitchenProperties(2.0f, 0, c.level, 1.0f).transporter, c.cooks)
            << "level " << c.level;
    }
}

TEST_F(GameProcessTest, KitchenPropertiesFollowTheFloorPrice) {
    // Floor 0: 50 x 2 (capacity factor) = 100 a load, 50 a second, cycle 2 + 4 / 2 = 4 s.
    const GameProcess process(configuration);
    // The working speed is the load divided by baseCookingTime, 100 / 2 = 50, and the extraction
    // is 100 / (100 / 50 + 2) = 25.
    const auto first = process.GetKitchenProperties(2.0f, 0, 1, 1.0f);
    EXPECT_EQ(first.transporterCapacity, 100.0);
    EXPECT_EQ(first.workingSpeed, 50.0);
    EXPECT_EQ(first.totalExtraction, 25.0);
    EXPECT_EQ(first.walkingSpeed, 2.0f);
    // Floor 2: 112 / 2 = 56 a load, 28 a second, 56 / 4 = 14.
    const auto third = process.GetKitchenProperties(2.0f, 2, 1, 1.0f);
    EXPECT_EQ(third.transporterCapacity, 56.0);
    EXPECT_EQ(third.workingSpeed, 28.0);
    EXPECT_EQ(third.totalExtraction, 14.0);
    // Level 11 grows the load by 1.03^10: 134.39.
    EXPECT_EQ(process.GetKitchenProperties(2.0f, 0, 11, 1.0f).transporterCapacity, 134.0);
    // The last argument scales the load: 100 x 1.5 = 150.
    EXPECT_EQ(process.GetKitchenProperties(2.0f, 0, 1, 1.5f).transporterCapacity, 150.0);
}

TEST_F(GameProcessTest, KitchenLoadGrowthIsSinglePrecision) {
    // 50 x 1.03f = 51.4999995 gives 51; in double 51.5 would give 52.
    configuration.kitchen.baseUnlockPrice = 25;
    const GameProcess process(configuration);
    const auto properties = process.GetKitchenProperties(2.0f, 0, 2, 1.0f);
    EXPECT_EQ(properties.transporterCapacity, 51.0);
    EXPECT_EQ(properties.workingSpeed, 26.0);  // 25.5 to even
    // 51 / (51 / 26 + 2) = 12.87.
    EXPECT_EQ(properties.totalExtraction, 13.0);
}

TEST_F(GameProcessTest, ElevatorCabinLoadIsTheLoadFactorAsAPercentFactor) {
    // loadFactor 150 gives 2.5 x the base price at level 1.
    const GameProcess process(configuration);
    // Load and movement speed count levels differently. At level 1 the load has no growth yet, but
    // the speed already includes one step of 12.5%.
    const auto properties = process.GetElevatorProperties(4.0f, 1);
    EXPECT_EQ(properties.load, 250.0);
    EXPECT_EQ(properties.loadingSpeed, 125.0);
    // 0.7 + 0.7 x 0.125 = 0.7875 -> 0.79.
    EXPECT_EQ(properties.movementSpeed, 0.79f);
    // 250 / (2 + 8 / 0.79f) = 20.59.
    EXPECT_EQ(properties.transportation, 21.0);
    // 1.1f is slightly above 1.1, so the product passes the half and rounds up to 303; an exact
    // 302.5 would go to the even 302.
    EXPECT_EQ(process.GetElevatorProperties(4.0f, 3).load, 303.0);  // 250 x 1.1^2 = 302.5
}

TEST_F(GameProcessTest, ElevatorStepsAreSinglePrecision) {
    // 0.7f + 0.7f x 0.125f x 2 is exactly 0.875 in single precision and goes to 0.88; the same
    // sum in double stays below the half and would give 0.87.
    const GameProcess process(configuration);
    EXPECT_EQ(process.GetElevatorProperties(4.0f, 2).movementSpeed, 0.88f);
    // 1.07f x 150 = 160.5000079 gives 161; in double the exact half would give 160.
    configuration.elevator.loadFactor = 50.0f;
    configuration.elevator.upgradeLoadBonusFactor = 7.0f;
    const GameProcess slower(configuration);
    EXPECT_EQ(slower.GetElevatorProperties(4.0f, 2).load, 161.0);
}

TEST_F(GameProcessTest, RestaurantWaiterLoadIsThePlainLoadFactorPercentage) {
    // loadFactor 150 gives 1.5 x the base price; 50 a second; cycle 150 / 50 x 2 + 4 / 2 = 8 s.
    const GameProcess process(configuration);
    // The loading speed is 150 / 3 = 50. Loading counts twice per cycle here, against once in the
    // kitchen, so the throughput is 150 / 8 = 18.75.
    const auto properties = process.GetRestaurantProperties(2.0f, 1);
    EXPECT_EQ(properties.loadPerWaiter, 150.0);
    EXPECT_EQ(properties.loadingSpeed, 50.0);
    EXPECT_EQ(properties.transportation, 19.0);  // 18.75
    EXPECT_EQ(properties.walkingSpeed, 2.0f);
    EXPECT_EQ(properties.waiter, 1);
    EXPECT_EQ(process.GetRestaurantProperties(2.0f, 5).waiter, 2);
    EXPECT_EQ(process.GetRestaurantProperties(2.0f, 15).waiter, 3);
    EXPECT_EQ(process.GetRestaurantProperties(2.0f, 3).loadPerWaiter, 182.0);  // 181.5 to even
}

// The reward is income x 3600 seconds, as in 2.5 x 3600 = 9000, and baseInstantCoin replaces it
// when the rounded amount is not positive. Testing the income alone would not do, since 0.0001 is
// positive yet still rounds to 0. NaN must also end up at the base, and because ordered
// comparisons with NaN are false, the direction of the check matters.
TEST_F(GameProcessTest, InstantCashIsIdleIncomeOverTheConfiguredTimeOrTheBase) {
    const GameProcess process(configuration);
    EXPECT_EQ(process.GetInstantCash(2.5), 9000.0);
    EXPECT_EQ(process.GetInstantCash(0.0), 500.0);
    EXPECT_EQ(process.GetInstantCash(-1.0), 500.0);
    EXPECT_EQ(process.GetInstantCash(std::nan("")), 500.0);
    EXPECT_EQ(process.GetInstantCash(0.0001), 500.0);  // 0.36 rounds to nothing
}

}  // namespace
