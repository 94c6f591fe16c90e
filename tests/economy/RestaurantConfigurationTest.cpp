/*
 * Checks how the figures of one restaurant are derived from the balancing file: ForRestaurant
 * returns a scaled copy, and RestaurantConfiguration::Apply writes the same result into an
 * existing Configuration. Most tests put one GameProcess on the file and another on the derived
 * figures, ask both the same question and compare the answers. The derived figures depend on the
 * index of the restaurant and on how many restaurants are finished. Since a GameProcess refers to
 * its Configuration, each one is kept in a named variable that outlives the process.
 */
#include "economy/RestaurantConfiguration.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "economy/ConfigurationLoader.h"
#include "economy/GameProcess.h"

namespace economy {
namespace {

// A failed load is recorded without ending the test, which goes on with default figures; the load
// error is then the failure to look at first.
Configuration Shipped() {
    auto loaded = ConfigurationLoader::LoadFile(std::filesystem::path(KT_DEFAULT_CONTENT_DIR) /
                                                "balance.json");
    EXPECT_TRUE(loaded.value) << loaded.error;
    return loaded.value ? *loaded.value : Configuration{};
}

// A file with one later restaurant whose figures are easy to follow.
Configuration WithSecond() {
    Configuration file = Shipped();
    // Keeps only the first restaurant of the file, so the one added below has index 1 however many
    // the shipped file lists. The scales differ from each other, so a figure multiplied by the
    // wrong one shows up.
    file.restaurants.resize(1);
    RestaurantSection second;
    second.name = "second";
    second.priceScale = 1000.0;
    second.outputScale = 100.0;
    second.startCash = 5e6;
    second.barrierTimeScale = 1.5;
    second.managerPriceScale = 10.0;
    file.restaurants.push_back(second);
    file.lastingMultiplier = 3.0;
    return file;
}

constexpr float kDistance = 2.0f;

// A figure rounded after scaling is within the scale of the rounded figure times the scale.
::testing::AssertionResult Scaled(double scaled, double figure, double scale) {
    // The unscaled figure may be off by up to 0.5 from rounding, which grows to half the scale,
    // and the scaled one adds up to 0.5 of its own. For any scale from 1 up the sum stays within
    // the scale. For example, 12.4 shows as 12 but scales by 100 to 1240, which is 40 away from
    // 1200 and accepted.
    if (std::abs(scaled - figure * scale) <= scale) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << scaled << " is not " << figure << " x " << scale;
}

// The first restaurant with nothing finished plays the file bit for bit: the golden run and
// every figure of a one-restaurant game stay as they are.
TEST(RestaurantConfigurationTest, TheFirstRestaurantPlaysTheFileAsWritten) {
    const Configuration file = Shipped();
    const Configuration played = ForRestaurant(file, 0, 0);
    const GameProcess asWritten(file);
    const GameProcess first(played);
    // Exact comparison on purpose: scaling by 1 must not change even the last bit, so no tolerance
    // is allowed here.
    for (int32_t floor : {0, 7, 29}) {
        EXPECT_EQ(first.GetFloorPrice(floor), asWritten.GetFloorPrice(floor));
        EXPECT_EQ(first.GetUpgradePrice(37, 10, 0, Location::Kitchen, floor),
                  asWritten.GetUpgradePrice(37, 10, 0, Location::Kitchen, floor));
        EXPECT_EQ(first.GetKitchenProperties(kDistance, floor, 55, 1.0f).totalExtraction,
                  asWritten.GetKitchenProperties(kDistance, floor, 55, 1.0f).totalExtraction);
    }
    EXPECT_EQ(first.GetElevatorProperties(10.0f, 120).transportation,
              asWritten.GetElevatorProperties(10.0f, 120).transportation);
    EXPECT_EQ(first.GetRestaurantProperties(kDistance, 120).transportation,
              asWritten.GetRestaurantProperties(kDistance, 120).transportation);
    EXPECT_EQ(first.GetManagerPrice(4, Location::Elevator),
              asWritten.GetManagerPrice(4, Location::Elevator));
    EXPECT_EQ(played.general.startCash, file.general.startCash);
    ASSERT_EQ(played.barrier.size(), file.barrier.size());
    EXPECT_EQ(played.barrier[2].unlockDuration, file.barrier[2].unlockDuration);
}

TEST(RestaurantConfigurationTest, ALaterRestaurantScalesItsFigures) {
    const Configuration file = WithSecond();
    const Configuration played = ForRestaurant(file, 1, 0);
    const GameProcess first(file);
    const GameProcess second(played);

    // The floor price has to match exactly, while the rounded figures below are compared through
    // Scaled.
    EXPECT_EQ(second.GetFloorPrice(3), first.GetFloorPrice(3) * 1000.0);
    EXPECT_TRUE(Scaled(second.GetUpgradePrice(10, 1, 0, Location::Elevator, 0),
                       first.GetUpgradePrice(10, 1, 0, Location::Elevator, 0), 1000.0));
    EXPECT_TRUE(Scaled(second.GetUpgradePrice(10, 1, 0, Location::Kitchen, 3),
                       first.GetUpgradePrice(10, 1, 0, Location::Kitchen, 3), 1000.0));
    EXPECT_TRUE(Scaled(second.GetKitchenProperties(kDistance, 3, 20, 1.0f).transporterCapacity,
                       first.GetKitchenProperties(kDistance, 3, 20, 1.0f).transporterCapacity,
                       100.0));
    EXPECT_TRUE(Scaled(second.GetElevatorProperties(8.0f, 20).load,
                       first.GetElevatorProperties(8.0f, 20).load, 100.0));
    EXPECT_TRUE(Scaled(second.GetRestaurantProperties(kDistance, 20).loadPerWaiter,
                       first.GetRestaurantProperties(kDistance, 20).loadPerWaiter, 100.0));
    // Manager prices follow their own scale of 10, not the price scale of 1000 used for floors and
    // upgrades.
    EXPECT_TRUE(Scaled(second.GetManagerPrice(2, Location::Kitchen),
                       first.GetManagerPrice(2, Location::Kitchen), 10.0));
    // The start cash is replaced by the restaurant's own amount, not multiplied.
    EXPECT_EQ(played.general.startCash, 5e6);
    // The scaled time is rounded to whole units, halves to even: 63 x 1.5 = 94.5 would become 94.
    EXPECT_EQ(played.barrier[0].unlockDuration,
              static_cast<int32_t>(std::nearbyint(file.barrier[0].unlockDuration * 1.5)));
    // What the file does not scale stays.
    EXPECT_EQ(played.barrier[0].diamondToUnlock, file.barrier[0].diamondToUnlock);
    EXPECT_EQ(played.kitchen.maxFloor, file.kitchen.maxFloor);
}

TEST(RestaurantConfigurationTest, FinishedRestaurantsMultiplyTheOutputOfEveryRestaurant) {
    const Configuration file = WithSecond();
    EXPECT_EQ(RestaurantConfiguration::LastingMultiplier(file, 0), 1.0);
    // The multiplier is raised to the number of finished restaurants: 3^0 = 1 and 3^2 = 9.
    EXPECT_EQ(RestaurantConfiguration::LastingMultiplier(file, 2), 9.0);
    const GameProcess asWritten(file);
    // The formulas keep a reference to their figures.
    const Configuration firstAfterTwoFigures = ForRestaurant(file, 0, 2);
    const Configuration secondAfterOneFigures = ForRestaurant(file, 1, 1);
    const GameProcess firstAfterTwo(firstAfterTwoFigures);
    const GameProcess secondAfterOne(secondAfterOneFigures);
    EXPECT_TRUE(
        Scaled(firstAfterTwo.GetKitchenProperties(kDistance, 0, 1, 1.0f).transporterCapacity,
               asWritten.GetKitchenProperties(kDistance, 0, 1, 1.0f).transporterCapacity, 9.0));
    // Both factors combine: the output scale of 100 times 3^1 for one finished restaurant gives
    // 300.
    EXPECT_TRUE(Scaled(secondAfterOne.GetElevatorProperties(8.0f, 1).load,
                       asWritten.GetElevatorProperties(8.0f, 1).load, 300.0));
    // Prices do not follow the multiplier: that is what makes the next restaurant faster.
    EXPECT_EQ(firstAfterTwo.GetFloorPrice(5), asWritten.GetFloorPrice(5));
}

TEST(RestaurantConfigurationTest, AppliedInPlaceKeepsWhatPointsIntoIt) {
    const Configuration file = WithSecond();
    Configuration played = file;
    // Stands for whatever holds a pointer into the figures. It survives only if Apply overwrites
    // the rows where they are instead of letting the vector allocate new storage.
    const Configuration::Barrier* firstRow = &played.barrier[0];
    const GameProcess process(played);
    RestaurantConfiguration::Apply(played, file, 1, 0);
    EXPECT_EQ(&played.barrier[0], firstRow);
    // The process was built before Apply and still sees the new price, so a running game can
    // change restaurant without rebuilding it.
    EXPECT_EQ(process.GetFloorPrice(0), GameProcess(file).GetFloorPrice(0) * 1000.0);
    // Back to the first: applying again starts from the file, not from what was applied.
    RestaurantConfiguration::Apply(played, file, 0, 0);
    // Had the second call worked on the figures already applied, the price would still be 1000
    // times too high.
    EXPECT_EQ(process.GetFloorPrice(0), GameProcess(file).GetFloorPrice(0));
    EXPECT_EQ(played.barrier[0].unlockDuration, file.barrier[0].unlockDuration);
}

TEST(RestaurantConfigurationTest, AnIndexTheFileDoesNotListPlaysTheFile) {
    const Configuration file = WithSecond();
    // Index 7 lies past the two restaurants listed, so the scales fall back to 1 and the start
    // cash to the file's. The lasting multiplier does not depend on the index and still applies,
    // giving an output of 1 x 3^1 = 3.
    const Configuration played = ForRestaurant(file, 7, 1);
    EXPECT_EQ(played.scaling.price, 1.0);
    EXPECT_EQ(played.scaling.output, 3.0);
    EXPECT_EQ(played.general.startCash, file.general.startCash);
}

}  // namespace
}  // namespace economy
