/*
 * Checks how GameProcess prices a manager, draws one at random and looks up the figures and
 * pictures that belong to a grade or skill. A test either fills a small Configuration by hand, so
 * that the expected result can be worked out on paper, or loads the shipped balance.json and
 * checks properties that its rows have to satisfy. The Configuration is built first, then a
 * GameProcess on top of it, and it stays alive as long as that process. Draws take an
 * engine::Random with a fixed seed, so the statistical checks give the same result on each run.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "economy/Configuration.h"
#include "economy/ConfigurationLoader.h"
#include "economy/GameProcess.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/RunContext.h"

namespace {

using economy::Configuration;
using economy::Experience;
using economy::GameProcess;
using economy::Location;
using economy::ManagerSkill;

// Written out by hand: a skill added to the enum but not here would go unchecked against
// SkillSuits.
constexpr ManagerSkill kAllSkills[] = {ManagerSkill::UpgradeCost,   ManagerSkill::WalkingSpeed,
                                       ManagerSkill::CookingSpeed,  ManagerSkill::LoadingSpeed,
                                       ManagerSkill::MovementSpeed, ManagerSkill::LoadExpansion};

// Loads the balancing file from the content directory set at build time. A failed load is reported
// but does not stop the test, which then carries on with an empty Configuration, so later failures
// may only be a consequence of this one.
Configuration Shipped() {
    auto loaded = economy::ConfigurationLoader::LoadFile(
        std::filesystem::path(KT_DEFAULT_CONTENT_DIR) / "balance.json");
    EXPECT_TRUE(loaded.value) << loaded.error;
    return loaded.value.value_or(Configuration{});
}

// Builds one row and leaves its other fields at their defaults. The position a test gives the row
// matters as much as its rate, because a draw walks the rows in order.
Configuration::ExperienceRate Grade(int32_t rate, Experience experience) {
    Configuration::ExperienceRate row;
    row.rate = rate;
    row.experience = experience;
    return row;
}

Configuration::SkillRate Skill(int32_t rate, ManagerSkill skill) {
    Configuration::SkillRate row;
    row.rate = rate;
    row.skill = skill;
    return row;
}

// ---- hiring price

struct PriceCase {
    Location location;
    int32_t count;
    // Compared exactly, which works because the price is rounded to a whole number and a double
    // holds that without error.
    double price;
};

// The price is base x factor^count, then rounded: the kitchen gives 200 x 1.5^2 = 450 for the
// third hire. The halves tell the rounding modes apart, since 7.5 goes up to 8 but 4.5 goes down
// to 4, where rounding half away from zero would give 5.
TEST(ManagerPriceTest, BaseTimesFactorToTheHireCountRoundedHalfToEven) {
    Configuration c;
    c.kitchen.baseManagerPrice = 200;
    c.kitchen.hireManagerFactor = 1.5f;
    c.elevator.baseManagerPrice = 5;  // 7.5 -> 8, 11.25 -> 11
    c.elevator.hireManagerFactor = 1.5f;
    c.restaurant.baseManagerPrice = 3;  // 4.5 -> 4
    c.restaurant.hireManagerFactor = 1.5f;
    const GameProcess process(c);
    const PriceCase cases[] = {
        {Location::Kitchen, 0, 200.0},      {Location::Kitchen, 1, 300.0},
        {Location::Kitchen, 2, 450.0},      {Location::Elevator, 0, 5.0},
        {Location::Elevator, 1, 8.0},       {Location::Elevator, 2, 11.0},
        {Location::Restaurant, 1, 4.0},     {Location::Restaurant, 0, 3.0},
        {static_cast<Location>(7), 0, 0.0},
    };
    // The last case is a value outside the three stations, which has to cost 0 rather than fall
    // through to the figures of another station.
    for (const PriceCase& k : cases) {
        EXPECT_EQ(process.GetManagerPrice(k.count, k.location), k.price)
            << "location " << static_cast<int>(k.location) << ", count " << k.count;
    }
}

TEST(ManagerPriceTest, FactorIsWidenedFromItsFloatValue) {
    Configuration c;
    c.kitchen.baseManagerPrice = 1000000;
    c.kitchen.hireManagerFactor = 1.1f;  // 1.10000002384..., so 1.1^20 differs in the units
    const GameProcess process(c);
    // With the widened float the power gives about 6727502.87, so 6727503. With the double 1.1 it
    // gives about 6727499.95, so 6727500. The second check proves that the two really differ, as
    // otherwise the first would say nothing about the widening.
    EXPECT_EQ(process.GetManagerPrice(20, Location::Kitchen),
              std::nearbyint(1000000.0 * std::pow(static_cast<double>(1.1f), 20.0)));
    EXPECT_NE(process.GetManagerPrice(20, Location::Kitchen),
              std::nearbyint(1000000.0 * std::pow(1.1, 20.0)));
}

// ---- drawing a manager

TEST(ManagerDrawTest, FirstRowWalkedWinsOneDrawMoreAndTheLastOneDrawFewer) {
    // Rates 1, 1, 1: r in {0, 1, 2}; the first row takes 0 and 1, the second 2, the last none.
    Configuration c;
    c.experienceRate = {Grade(1, Experience::Junior), Grade(1, Experience::Senior),
                        Grade(1, Experience::Expert)};
    // Both skills suit the kitchen and have rate 1, so r is 0 or 1. The first row takes both
    // values and WalkingSpeed never comes up, which is why the skill can be checked on each draw.
    c.skillRate = {Skill(1, ManagerSkill::CookingSpeed), Skill(1, ManagerSkill::WalkingSpeed)};
    const GameProcess process(c);
    engine::Random random(7);
    std::map<Experience, int> seen;
    for (int i = 0; i < 600; ++i) {
        const auto any = process.GetManagerProfile(Location::Kitchen, 10.0, false, random);
        ++seen[any.experience];
        EXPECT_EQ(any.skill, ManagerSkill::CookingSpeed);
        // Without the first row, Senior is walked first and wins both draws.
        const auto noJunior = process.GetManagerProfile(Location::Kitchen, 10.0, true, random);
        EXPECT_EQ(noJunior.experience, Experience::Senior);
    }
    EXPECT_EQ(seen.count(Experience::Expert), 0u);
    // For 600 draws the standard deviation of the share is about 0.019, so 0.06 leaves roughly
    // three of them. Changing the seed or the number of draws per call can move the result within
    // that band.
    EXPECT_NEAR(seen[Experience::Junior] / 600.0, 2.0 / 3.0, 0.06);
    EXPECT_NEAR(seen[Experience::Senior] / 600.0, 1.0 / 3.0, 0.06);
}

TEST(ManagerDrawTest, KeepsPriceAndLocationAndDrawsEveryGradeByWeight) {
    const Configuration c = Shipped();
    const GameProcess process(c);
    engine::Random random(2024);
    std::map<Experience, int> seen;
    constexpr int kDraws = 20000;
    for (int i = 0; i < kDraws; ++i) {
        const auto draw = process.GetManagerProfile(Location::Elevator, 450.0, false, random);
        // Price and location are handed through untouched: the draw does not work out a price
        // itself, so the caller passes in the one it has settled on.
        EXPECT_EQ(draw.price, 450.0);
        EXPECT_EQ(draw.location, Location::Elevator);
        ++seen[draw.experience];
    }
    int32_t total = 0;
    for (const auto& row : c.experienceRate) {
        total += row.rate;
    }
    for (const auto& row : c.experienceRate) {
        const double expected = static_cast<double>(row.rate) / total;
        // The expected share is plain rate / total, although the first row wins one draw more and
        // the last one fewer. The margin of 0.02 therefore has to cover a shift of 1 / total as
        // well as the sampling noise. It also relies on each grade having a single row, because
        // the counts are kept by grade.
        EXPECT_NEAR(static_cast<double>(seen[row.experience]) / kDraws, expected, 0.02)
            << "experience " << static_cast<int>(row.experience);
    }
}

TEST(ManagerDrawTest, NoJuniorNeverDrawsTheFirstRowButEveryOther) {
    const Configuration c = Shipped();
    // An ASSERT, because front() needs a row and a file with only one would leave nothing to draw
    // once that row is excluded.
    ASSERT_GE(c.experienceRate.size(), 2u);
    const GameProcess process(c);
    engine::Random random(99);
    std::set<Experience> seen;
    for (int i = 0; i < 5000; ++i) {
        seen.insert(process.GetManagerProfile(Location::Kitchen, 0.0, true, random).experience);
    }
    EXPECT_FALSE(seen.contains(c.experienceRate.front().experience));
    // The last row loses one draw, so with a rate of 1 it would never turn up. This loop thus also
    // requires the shipped file to give its last grade a rate of at least 2.
    for (std::size_t i = 1; i < c.experienceRate.size(); ++i) {
        EXPECT_TRUE(seen.contains(c.experienceRate[i].experience)) << "row " << i;
    }
}

struct FitCase {
    Location location;
    // The complete set for the station, so a skill left out is expected never to be drawn there.
    std::set<ManagerSkill> suits;
};

TEST(ManagerDrawTest, SkillAlwaysSuitsTheStationAndEverySuitingSkillTurnsUp) {
    const Configuration c = Shipped();
    const GameProcess process(c);
    engine::Random random(31337);
    const FitCase cases[] = {
        {Location::Kitchen,
         {ManagerSkill::UpgradeCost, ManagerSkill::WalkingSpeed, ManagerSkill::CookingSpeed}},
        {Location::Elevator,
         {ManagerSkill::UpgradeCost, ManagerSkill::LoadingSpeed, ManagerSkill::MovementSpeed,
          ManagerSkill::LoadExpansion}},
        {Location::Restaurant,
         {ManagerSkill::UpgradeCost, ManagerSkill::WalkingSpeed, ManagerSkill::LoadingSpeed,
          ManagerSkill::LoadExpansion}},
    };
    // Comparing whole sets checks both directions at once: an unsuitable skill would add an
    // element and a skill that is never drawn would leave one out. SkillSuits is then asked about
    // each of the six skills, so the rule and the draw cannot drift apart.
    for (const FitCase& k : cases) {
        std::set<ManagerSkill> seen;
        for (int i = 0; i < 3000; ++i) {
            seen.insert(process.GetManagerProfile(k.location, 0.0, false, random).skill);
        }
        EXPECT_EQ(seen, k.suits) << "location " << static_cast<int>(k.location);
        for (ManagerSkill skill : kAllSkills) {
            EXPECT_EQ(GameProcess::SkillSuits(k.location, skill), k.suits.contains(skill));
        }
    }
}

TEST(ManagerDrawTest, RedrawKeepsTheExperienceAndFollowsTheSeed) {
    Configuration c = Shipped();
    const GameProcess process(c);
    engine::Random first(5);
    engine::Random second(5);
    // Both sources advance together over 300 calls, so a call must also consume the same amount of
    // randomness on each side. A single extra draw on one of them would shift everything after it.
    for (int i = 0; i < 300; ++i) {
        EXPECT_EQ(process.GetManagerProfile(Location::Elevator, 1.0, false, first),
                  process.GetManagerProfile(Location::Elevator, 1.0, false, second));
    }
}

TEST(ManagerDrawTest, ShortFormDrawsOnTheGamesSourceAndKeepsTheDefaultsWithoutOne) {
    const Configuration c = Shipped();
    GameProcess process(c);
    engine::Log log(engine::Log::Echo::Quiet);
    // Has to exist before the draw below, as it is what connects the process to this log; the
    // process itself is never given one.
    engine::RunContext run{log};

    // Nothing is assigned to process.random yet, so no row is walked. The result is Junior even
    // though the first row is excluded here, because the default grade is simply left in place.
    const auto none = process.GetManagerProfile(Location::Restaurant, 300.0, true);
    EXPECT_EQ(none, (economy::ManagerDraw{300.0, Location::Restaurant, Experience::Junior,
                                          ManagerSkill::UpgradeCost}));
    EXPECT_EQ(log.Recent().size(), 1u);

    engine::Random game(11);
    engine::Random same(11);
    // Only a pointer is stored, so game stays owned by the test. Both sources start from seed 11,
    // and equal results show that the short form does the same as passing the source explicitly.
    process.random = &game;
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(process.GetManagerProfile(Location::Restaurant, 300.0, true),
                  process.GetManagerProfile(Location::Restaurant, 300.0, true, same));
    }
}

TEST(ManagerDrawTest, ConfigurationWithNoSuitingSkillKeepsUpgradeCostInsteadOfHanging) {
    Configuration c;
    c.experienceRate = {Grade(1, Experience::Junior)};
    // The only skill row suits the kitchen but not the elevator, so drawing again until a skill
    // fits would never end.
    c.skillRate = {Skill(5, ManagerSkill::CookingSpeed)};
    const GameProcess process(c);
    engine::Random random(1);
    EXPECT_EQ(process.GetManagerProfile(Location::Elevator, 0.0, false, random).skill,
              ManagerSkill::UpgradeCost);
}

// ---- lookups

TEST(ManagerLookupTest, SkillFiguresComeFromTheFirstMatchingRowOrAreZero) {
    Configuration c;
    // The first two rows share grade and skill but differ in their figures, so an answer of 99
    // would mean that the later row had won.
    c.skillEffective = {
        {.effective = 3,
         .cooldown = 60,
         .remaining = 30,
         .skill = ManagerSkill::LoadingSpeed,
         .experience = Experience::Expert},
        {.effective = 9,
         .cooldown = 99,
         .remaining = 99,
         .skill = ManagerSkill::LoadingSpeed,
         .experience = Experience::Expert},
        {.effective = 20,
         .cooldown = 50,
         .remaining = 10,
         .skill = ManagerSkill::UpgradeCost,
         .experience = Experience::Expert},
        {.effective = 4,
         .cooldown = 70,
         .remaining = 40,
         .skill = ManagerSkill::LoadingSpeed,
         .experience = Experience::Master},
    };
    const GameProcess process(c);
    struct Case {
        Experience experience;
        ManagerSkill skill;
        // The duration is read from the row's remaining field; the other two figures keep their
        // names.
        int32_t duration, cooldown, effective;
    };
    // The last case needs both keys to match in one row: Master and UpgradeCost each occur in the
    // table, but not together, so the figures are zero.
    const Case cases[] = {
        {Experience::Expert, ManagerSkill::LoadingSpeed, 30, 60, 3},
        {Experience::Expert, ManagerSkill::UpgradeCost, 10, 50, 20},
        {Experience::Master, ManagerSkill::LoadingSpeed, 40, 70, 4},
        {Experience::Junior, ManagerSkill::LoadingSpeed, 0, 0, 0},
        {Experience::Master, ManagerSkill::UpgradeCost, 0, 0, 0},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "experience " << static_cast<int>(k.experience)
                                        << ", skill " << static_cast<int>(k.skill));
        EXPECT_EQ(process.GetManagerSkillDuration(k.experience, k.skill), k.duration);
        EXPECT_EQ(process.GetManagerSkillCooldown(k.experience, k.skill), k.cooldown);
        EXPECT_EQ(process.GetManagerSkillEffective(k.experience, k.skill), k.effective);
    }
}

TEST(ManagerLookupTest, GradeAndSkillPicturesAndColours) {
    Configuration c;
    c.experienceRate = {Grade(1, Experience::Junior), Grade(1, Experience::Master)};
    c.experienceRate[0].avatar = "junior";
    c.experienceRate[0].textColor = {0.1f, 0.2f, 0.3f, 1.0f};
    c.experienceRate[0].borderColor = {0.4f, 0.5f, 0.6f, 1.0f};
    c.experienceRate[1].avatar = "master";
    c.experienceRate[1].textColor = {1.0f, 0.8f, 0.2f, 1.0f};
    c.experienceRate[1].borderColor = {0.5f, 0.3f, 0.0f, 1.0f};
    c.skillRate = {Skill(1, ManagerSkill::MovementSpeed)};
    c.skillRate[0].enableSprite = "move_on";
    c.skillRate[0].disableSprite = "move_off";
    const GameProcess process(c);

    EXPECT_EQ(process.GetManagerAvatarSprite(Experience::Master), "master");
    EXPECT_EQ(process.GetManagerTextColor(Experience::Master), c.experienceRate[1].textColor);
    EXPECT_EQ(process.GetManagerBorderColor(Experience::Junior), c.experienceRate[0].borderColor);
    // No row exists for Senior, so the name comes back empty instead of borrowing the picture of
    // another grade. The same holds for CookingSpeed below.
    EXPECT_EQ(process.GetManagerAvatarSprite(Experience::Senior), "");
    EXPECT_EQ(process.GetManagerSkillSprite(ManagerSkill::MovementSpeed, true), "move_on");
    EXPECT_EQ(process.GetManagerSkillSprite(ManagerSkill::MovementSpeed, false), "move_off");
    EXPECT_EQ(process.GetManagerSkillSprite(ManagerSkill::CookingSpeed, true), "");
}

}  // namespace
