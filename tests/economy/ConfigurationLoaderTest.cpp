/*
 * Checks the balance file's loader from both sides: what the shipped balance.json says must reach
 * the right Configuration fields, and a file that breaks a rule must be refused with a message
 * naming the field. Many cases parse the shipped file into a Json tree, change it, write it back
 * to text and load that, so they differ from a good file by the change alone. Raw text is used
 * where a tree cannot hold the mistake, such as a key written twice or a syntax error. Many
 * expected messages quote shipped numbers, so a change to that file's balancing can call for a
 * change here.
 */
#include "economy/ConfigurationLoader.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace economy {
namespace {

using Json = nlohmann::json;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// The folder is a macro that the build has to define as a string. The tests only read this file;
// the one broken copy that has to be on disk goes to a temporary folder.
const std::filesystem::path kShippedFile =
    std::filesystem::path(KT_DEFAULT_CONTENT_DIR) / "balance.json";

// Binary mode hands over the bytes as they stand, without translating line ends. A file that
// cannot be opened gives an empty text and no error here; the parse that follows is what fails.
std::string ShippedText() {
    std::ifstream stream(kShippedFile, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
}

// Parses the file anew on each call, so a caller may change the result freely. Text that is not
// JSON throws, which GoogleTest reports as a failure of the running test.
Json ShippedJson() {
    return Json::parse(ShippedText());
}

// Runs one change through the whole loader: parse, mutate, write as text, load. Each call starts
// from the file on disk, so changes never add up between cases. It goes through LoadText, so the
// messages carry no file path in front.
ConfigurationLoader::LoadResult LoadMutated(const std::function<void(Json&)>& mutate) {
    Json json = ShippedJson();
    mutate(json);
    return ConfigurationLoader::LoadText(json.dump());
}

// Reaches a nested value by its path, such as /kitchen/bonus/1/level for the level of the second
// bonus. A path that does not exist is created, not reported, so a misspelt one adds a stray field
// and leaves the intended one as shipped.
Json& At(Json& json, const char* pointer) {
    return json[Json::json_pointer(pointer)];
}

// The baseline for the tests that change this file: if it does not load, their failures say
// nothing about their own changes.
TEST(ConfigurationLoaderTest, ShippedFileLoads) {
    const auto result = ConfigurationLoader::LoadFile(kShippedFile);
    // Asserted, not expected, because the lines below read through the optional, which must not be
    // done while it is empty.
    ASSERT_TRUE(result.value.has_value()) << result.error;
    EXPECT_THAT(result.error, IsEmpty());
    EXPECT_EQ(result.value->general.dataName, "kitchen_tower_save");
}

// Each numeric field, set to a new value that still passes the checks, must arrive in its own
// record field: catches a field read under another's name.
TEST(ConfigurationLoaderTest, EveryNumberArrivesInItsField) {
    using C = const Configuration&;
    // A const reference, so the readers below look into the loaded record without copying it.
    struct Field {
        const char* pointer;
        // One type for both kinds of field: a double holds each 32-bit whole number and each
        // single-precision number exactly.
        double value;
        // Names the record field directly, while pointer names the JSON field. The test is that
        // the two belong together.
        std::function<double(C)> read;
    };
    // Each value has to differ from the shipped one and still pass the rules that tie fields
    // together. A barrierStep of 6 puts barriers at floors 6, 12, 18 and 24, so the five shipped
    // rows are enough. A bonus level of 26 in place of 25 still lies below the next level, 50 for
    // the elevator. The fractions are halves and quarters, which single precision holds exactly; a
    // value such as 0.1 would come back from a float field as a slightly different double and fail
    // the exact comparison.
    const std::vector<Field> fields = {
        {"/general/startCash", 75, [](C c) { return c.general.startCash; }},
        {"/general/startDiamond", 21, [](C c) { return c.general.startDiamond; }},
        {"/general/idleCashRate", 40, [](C c) { return c.general.idleCashRate; }},
        {"/general/minOfflineTime", 121, [](C c) { return c.general.minOfflineTime; }},
        {"/general/maxOfflineTime", 10801, [](C c) { return c.general.maxOfflineTime; }},
        {"/general/baseInstantCoin", 1001, [](C c) { return c.general.baseInstantCoin; }},
        {"/general/instantCoinTime", 3601, [](C c) { return c.general.instantCoinTime; }},
        {"/boost/boostIncomeDuration", 14401, [](C c) { return c.boost.boostIncomeDuration; }},
        {"/boost/boostIncomeEffective", 3, [](C c) { return c.boost.boostIncomeEffective; }},
        {"/boost/boostIncomeMaxDuration", 86401,
         [](C c) { return c.boost.boostIncomeMaxDuration; }},
        {"/boost/onlineBoostEffective", 3, [](C c) { return c.boost.onlineBoostEffective; }},
        {"/boost/offlineBoostEffective", 4, [](C c) { return c.boost.offlineBoostEffective; }},
        {"/kitchen/maxLevel", 401, [](C c) { return c.kitchen.maxLevel; }},
        {"/kitchen/maxFloor", 29, [](C c) { return c.kitchen.maxFloor; }},
        {"/kitchen/barrierStep", 6, [](C c) { return c.kitchen.barrierStep; }},
        {"/kitchen/baseUnlockPrice", 26, [](C c) { return c.kitchen.baseUnlockPrice; }},
        {"/kitchen/baseManagerPrice", 501, [](C c) { return c.kitchen.baseManagerPrice; }},
        {"/kitchen/minSuperCashUnlock", 11, [](C c) { return c.kitchen.minSuperCashUnlock; }},
        {"/kitchen/maxSuperCashUnlock", 501, [](C c) { return c.kitchen.maxSuperCashUnlock; }},
        {"/kitchen/baseCookingTime", 3.5, [](C c) { return c.kitchen.baseCookingTime; }},
        {"/kitchen/baseWalkingSpeed", 1.75, [](C c) { return c.kitchen.baseWalkingSpeed; }},
        {"/kitchen/hireManagerFactor", 4.5, [](C c) { return c.kitchen.hireManagerFactor; }},
        {"/kitchen/unlockPriceFactor", 6.5, [](C c) { return c.kitchen.unlockPriceFactor; }},
        {"/kitchen/upgradePriceFactor", 11.5, [](C c) { return c.kitchen.upgradePriceFactor; }},
        {"/kitchen/upgradeBonusFactor", 10.5, [](C c) { return c.kitchen.upgradeBonusFactor; }},
        {"/kitchen/unlockBarrierFactor", 4.5, [](C c) { return c.kitchen.unlockBarrierFactor; }},
        {"/kitchen/transporterCapacityFactor", 1.25,
         [](C c) { return c.kitchen.transporterCapacityFactor; }},
        {"/kitchen/bonusTransporterLevel/1", 26,
         [](C c) { return c.kitchen.bonusTransporterLevel.at(1); }},
        {"/kitchen/bonus/1/level", 26, [](C c) { return c.kitchen.bonus.at(1).level; }},
        {"/kitchen/bonus/1/superCash", 4, [](C c) { return c.kitchen.bonus.at(1).superCash; }},
        {"/elevator/maxLevel", 801, [](C c) { return c.elevator.maxLevel; }},
        {"/elevator/baseManagerPrice", 1001, [](C c) { return c.elevator.baseManagerPrice; }},
        {"/elevator/baseUpgradePrice", 61, [](C c) { return c.elevator.baseUpgradePrice; }},
        {"/elevator/loadFactor", 55, [](C c) { return c.elevator.loadFactor; }},
        {"/elevator/baseLoadingTime", 2.5, [](C c) { return c.elevator.baseLoadingTime; }},
        {"/elevator/baseMovementSpeed", 2.25, [](C c) { return c.elevator.baseMovementSpeed; }},
        {"/elevator/hireManagerFactor", 5.5, [](C c) { return c.elevator.hireManagerFactor; }},
        {"/elevator/upgradePriceFactor", 11.5, [](C c) { return c.elevator.upgradePriceFactor; }},
        {"/elevator/movementSpeedFactor", 1.5, [](C c) { return c.elevator.movementSpeedFactor; }},
        {"/elevator/upgradeLoadBonusFactor", 10.5,
         [](C c) { return c.elevator.upgradeLoadBonusFactor; }},
        {"/elevator/bonus/1/level", 26, [](C c) { return c.elevator.bonus.at(1).level; }},
        {"/elevator/bonus/1/superCash", 4, [](C c) { return c.elevator.bonus.at(1).superCash; }},
        {"/restaurant/maxLevel", 801, [](C c) { return c.restaurant.maxLevel; }},
        {"/restaurant/baseManagerPrice", 1001, [](C c) { return c.restaurant.baseManagerPrice; }},
        {"/restaurant/baseUpgradePrice", 61, [](C c) { return c.restaurant.baseUpgradePrice; }},
        {"/restaurant/baseLoadingTime", 1.5, [](C c) { return c.restaurant.baseLoadingTime; }},
        {"/restaurant/baseWalkingSpeed", 1.75, [](C c) { return c.restaurant.baseWalkingSpeed; }},
        {"/restaurant/loadFactor", 110, [](C c) { return c.restaurant.loadFactor; }},
        {"/restaurant/hireManagerFactor", 5.5, [](C c) { return c.restaurant.hireManagerFactor; }},
        {"/restaurant/upgradePriceFactor", 11.5,
         [](C c) { return c.restaurant.upgradePriceFactor; }},
        {"/restaurant/upgradeLoadBonusFactor", 10.5,
         [](C c) { return c.restaurant.upgradeLoadBonusFactor; }},
        {"/restaurant/bonusWaiterLevel/1", 51,
         [](C c) { return c.restaurant.bonusWaiterLevel.at(1); }},
        {"/restaurant/bonus/1/level", 26, [](C c) { return c.restaurant.bonus.at(1).level; }},
        {"/restaurant/bonus/1/superCash", 4,
         [](C c) { return c.restaurant.bonus.at(1).superCash; }},
        {"/freeCash/diamondBonus", 11, [](C c) { return c.freeCash.diamondBonus; }},
        {"/freeCash/watchAdLimited", 4, [](C c) { return c.freeCash.watchAdLimited; }},
        {"/freeCash/cooldownPerAds", 7201, [](C c) { return c.freeCash.cooldownPerAds; }},
        {"/barrier/2/unlockDuration", 7201, [](C c) { return c.barrier.at(2).unlockDuration; }},
        {"/barrier/2/diamondToUnlock", 61, [](C c) { return c.barrier.at(2).diamondToUnlock; }},
        {"/barrier/2/reduceProcessTime", 1801,
         [](C c) { return c.barrier.at(2).reduceProcessTime; }},
        {"/skillRate/2/rate", 16, [](C c) { return c.skillRate.at(2).rate; }},
        {"/experienceRate/1/rate", 29, [](C c) { return c.experienceRate.at(1).rate; }},
        {"/skillEffective/7/effective", 3, [](C c) { return c.skillEffective.at(7).effective; }},
        {"/skillEffective/7/cooldown", 901, [](C c) { return c.skillEffective.at(7).cooldown; }},
        {"/skillEffective/7/remaining", 121, [](C c) { return c.skillEffective.at(7).remaining; }},
    };

    // Loaded once, only to show what each field holds before its change.
    const auto shipped = ConfigurationLoader::LoadFile(kShippedFile);
    ASSERT_TRUE(shipped.value.has_value()) << shipped.error;
    for (const Field& field : fields) {
        SCOPED_TRACE(field.pointer);
        // A new value equal to the shipped one would let the case pass even if the loader never
        // read the field. After a rebalancing that lands on one of these numbers, choose another
        // value in the table.
        ASSERT_NE(field.read(*shipped.value), field.value) << "the case changes nothing";
        const auto result = LoadMutated([&](Json& json) {
            // A whole value is written as a JSON integer, 75 and not 75.0, because the
            // whole-number fields are checked for being whole. Fields that take fractions accept
            // integers too, so one rule serves the entire table. A value such as 3.5 stays a
            // floating-point number.
            At(json, field.pointer) = std::floor(field.value) == field.value
                                          ? Json(static_cast<int64_t>(field.value))
                                          : Json(field.value);
        });
        ASSERT_TRUE(result.value.has_value()) << result.error;
        // Compared without a tolerance, which works because the table holds only values that both
        // float and double represent exactly.
        EXPECT_EQ(field.read(*result.value), field.value);
    }
}

// Enumerations are written by name, colours as [r, g, b, a].
TEST(ConfigurationLoaderTest, NamesColoursAndPicturesArriveAsWritten) {
    // The names are spelled out here apart from the loader's own, so a name tied to the wrong
    // enumerator there shows up as a difference. A new grade or skill has to be added to these
    // lists as well.
    const std::vector<std::pair<std::string, Experience>> experiences = {
        {"Junior", Experience::Junior},
        {"Senior", Experience::Senior},
        {"Expert", Experience::Expert},
        {"Master", Experience::Master}};
    const std::vector<std::pair<std::string, ManagerSkill>> skills = {
        {"UpgradeCost", ManagerSkill::UpgradeCost},
        {"WalkingSpeed", ManagerSkill::WalkingSpeed},
        {"CookingSpeed", ManagerSkill::CookingSpeed},
        {"LoadingSpeed", ManagerSkill::LoadingSpeed},
        {"MovementSpeed", ManagerSkill::MovementSpeed},
        {"LoadExpansion", ManagerSkill::LoadExpansion}};
    // Turns a name from the file into its enumerator by walking the list above. An unknown name is
    // recorded as a failure, and some value is still returned because the lambda must return one;
    // the test then goes on.
    const auto experienceNamed = [&](const Json& name) {
        for (const auto& [text, value] : experiences) {
            if (name == text) {
                return value;
            }
        }
        ADD_FAILURE() << "unknown experience " << name;
        return Experience::Junior;
    };
    // The same lookup for skills, with the same rule for an unknown name.
    const auto skillNamed = [&](const Json& name) {
        for (const auto& [text, value] : skills) {
            if (name == text) {
                return value;
            }
        }
        ADD_FAILURE() << "unknown skill " << name;
        return ManagerSkill::UpgradeCost;
    };
    // Takes the channels by position, red first and alpha last, and converts each to float. It
    // does no checking of its own: a list of the wrong length is the loader's to refuse, and the
    // load below is asserted before this is first called.
    const auto colourOf = [](const Json& rgba) {
        return engine::Color{rgba[0].get<float>(), rgba[1].get<float>(), rgba[2].get<float>(),
                             rgba[3].get<float>()};
    };

    // The expected values come from a second, plain parse of the same file, so this test keeps
    // working when names, pictures or colours in it change.
    const Json json = ShippedJson();
    const auto result = ConfigurationLoader::LoadFile(kShippedFile);
    ASSERT_TRUE(result.value.has_value()) << result.error;
    const Configuration& configuration = *result.value;

    // The sizes have to match before the loop, which uses one index for both lists: a shorter
    // loaded list would be read past its end.
    ASSERT_EQ(configuration.experienceRate.size(), json["experienceRate"].size());
    // Collects the grades as loaded, for the check after the loop that each of the four is there
    // exactly once.
    std::vector<Experience> grades;
    for (std::size_t i = 0; i < json["experienceRate"].size(); ++i) {
        const Json& row = json["experienceRate"][i];
        // Rows are matched by position, so this also shows that the loader keeps the order of the
        // file.
        const auto& read = configuration.experienceRate[i];
        EXPECT_EQ(read.experience, experienceNamed(row["experience"]));
        EXPECT_EQ(read.avatar, row["avatar"]);
        EXPECT_EQ(read.textColor, colourOf(row["textColor"]));
        EXPECT_EQ(read.borderColor, colourOf(row["borderColor"]));
        grades.push_back(read.experience);
    }
    // The art is named after the grades, so every grade needs a row and its own portrait.
    EXPECT_THAT(grades, ::testing::UnorderedElementsAre(Experience::Junior, Experience::Senior,
                                                        Experience::Expert, Experience::Master));

    // Here the skill and its two pictures are compared; the rate is covered by the table of
    // numbers above.
    ASSERT_EQ(configuration.skillRate.size(), json["skillRate"].size());
    for (std::size_t i = 0; i < json["skillRate"].size(); ++i) {
        const Json& row = json["skillRate"][i];
        EXPECT_EQ(configuration.skillRate[i].skill, skillNamed(row["skill"]));
        EXPECT_EQ(configuration.skillRate[i].enableSprite, row["enableSprite"]);
        EXPECT_EQ(configuration.skillRate[i].disableSprite, row["disableSprite"]);
    }
    // Only the two names of each row are compared here. The numbers of a row are covered by the
    // table above, which changes row 7.
    ASSERT_EQ(configuration.skillEffective.size(), json["skillEffective"].size());
    for (std::size_t i = 0; i < json["skillEffective"].size(); ++i) {
        const Json& row = json["skillEffective"][i];
        EXPECT_EQ(configuration.skillEffective[i].skill, skillNamed(row["skill"]));
        EXPECT_EQ(configuration.skillEffective[i].experience, experienceNamed(row["experience"]));
    }
}

// One way to spoil the shipped file and the complaint it must draw. The name becomes part of the
// test's name, so it has to be unique and made of letters and digits only.
struct BrokenFile {
    const char* name;
    // Works on a freshly parsed copy, so it may erase or replace whatever it likes. It may also
    // change more than one field when the rule needs that to be reached.
    std::function<void(Json&)> mutate;
    const char* expected;  // part of the message
};

// GoogleTest finds this by argument lookup, so it must stay in the namespace of BrokenFile.
// Without it a failing case would be printed as the raw bytes of the struct.
void PrintTo(const BrokenFile& file, std::ostream* out) {
    *out << file.name;
}

// Drops the skillEffective row of one pair.
std::function<void(Json&)> WithoutEffect(const char* experience, const char* skill) {
    // The lambda runs long after this function has returned, so it copies the two pointers. Only
    // the pointers are copied, not the text, so callers must pass strings that live on, such as
    // literals.
    return [=](Json& json) {
        // The shipped list has one row for each pair of grade and skill, 4 * 6 = 24 rows. That is
        // why a row appended to it is reported at index 24.
        auto& rows = json["skillEffective"];
        for (auto row = rows.begin(); row != rows.end(); ++row) {
            if ((*row)["experience"] == experience && (*row)["skill"] == skill) {
                // Erasing invalidates the iterator the loop holds, so the function has to leave at
                // once. One row is all there is to remove, since a pair may not have two.
                rows.erase(row);
                return;
            }
        }
        // Without this a renamed grade or skill would leave the file whole, and the test would
        // blame the loader for accepting it.
        FAIL() << "no row for " << experience << " with " << skill;
    };
}

// Drops every skillEffective row of one grade.
void DropEffectsOf(Json& json, const char* experience) {
    // A reference, so that the erasing below happens in the caller's tree and not in a copy.
    auto& rows = json["skillEffective"];
    for (auto row = rows.begin(); row != rows.end();) {
        // Erase returns the row after the removed one, so the loop steps forward itself only when
        // it keeps a row. Stepping in both cases would skip the row that follows each erased one.
        // A grade without rows passes silently.
        row = (*row)["experience"] == experience ? rows.erase(row) : row + 1;
    }
}

// Holds no state; it only ties the cases below to the one test body that runs them.
class RefusedFileTest : public ::testing::TestWithParam<BrokenFile> {};

TEST_P(RefusedFileTest, NamesTheField) {
    // Each case is a test of its own, so one that fails does not keep the others from running.
    const auto result = LoadMutated(GetParam().mutate);
    EXPECT_FALSE(result.value.has_value());
    // Only a part of the message has to match, so a case can stop short of wording or numbers that
    // do not matter to it. Checking the text as well as the refusal shows that the file was turned
    // down for the rule under test and not for a side effect of the change.
    EXPECT_THAT(result.error, HasSubstr(GetParam().expected));
}

// Many cases sit right beside the limit they test: kitchen.maxLevel is 400, so a level of 401 is
// refused, and an upgrade-cost effect may reach 99, so 100 is refused. Paths in the messages count
// rows from 0. A change may break only the rule it is about, or it must be sure that this rule is
// the one reported. The function at the end builds the test names from the case names.
INSTANTIATE_TEST_SUITE_P(
    Invariants, RefusedFileTest,
    ::testing::Values(
        BrokenFile{"BarrierStepZero", [](Json& j) { j["kitchen"]["barrierStep"] = 0; },
                   "kitchen.barrierStep: must be at least 1, got 0"},
        BrokenFile{
            "BonusLevelRepeated",
            [](Json& j) { At(j, "/kitchen/bonus/2/level") = At(j, "/kitchen/bonus/1/level"); },
            "kitchen.bonus[2].level: must be greater than the level before it (25), got 25"},
        BrokenFile{
            "BonusLevelsOutOfOrder", [](Json& j) { At(j, "/elevator/bonus/3/level") = 20; },
            "elevator.bonus[3].level: must be greater than the level before it (50), got 20"},
        BrokenFile{"BonusEmpty", [](Json& j) { j["restaurant"]["bonus"] = Json::array(); },
                   "restaurant.bonus: must hold at least one bonus level"},
        BrokenFile{"BonusAboveMaxLevel", [](Json& j) { At(j, "/restaurant/bonus/11/level") = 900; },
                   "restaurant.bonus[11].level: must be at most maxLevel (800), got 900"},
        BrokenFile{"BonusAtStartLevel", [](Json& j) { At(j, "/kitchen/bonus/0/level") = 1; },
                   "kitchen.bonus[0].level: must be at least 2, got 1"},
        BrokenFile{"WaiterLevelsRepeated",
                   [](Json& j) { At(j, "/restaurant/bonusWaiterLevel/2") = 50; },
                   "restaurant.bonusWaiterLevel[2]: must be greater than the level before it (50)"},
        BrokenFile{"CookLevelAboveMaxLevel",
                   [](Json& j) { At(j, "/kitchen/bonusTransporterLevel/5") = 401; },
                   "kitchen.bonusTransporterLevel[5]: must be at most maxLevel (400), got 401"},
        BrokenFile{"CookingTimeZero", [](Json& j) { j["kitchen"]["baseCookingTime"] = 0; },
                   "kitchen.baseCookingTime: must be greater than 0, got 0"},
        BrokenFile{"CookWalkingSpeedZero", [](Json& j) { j["kitchen"]["baseWalkingSpeed"] = 0; },
                   "kitchen.baseWalkingSpeed: must be greater than 0, got 0"},
        BrokenFile{"ElevatorLoadingTimeNegative",
                   [](Json& j) { j["elevator"]["baseLoadingTime"] = -1; },
                   "elevator.baseLoadingTime: must be greater than 0, got -1"},
        BrokenFile{"CabinSpeedZero", [](Json& j) { j["elevator"]["baseMovementSpeed"] = 0; },
                   "elevator.baseMovementSpeed: must be greater than 0, got 0"},
        BrokenFile{"CabinSpeedRoundsToZero",
                   [](Json& j) { j["elevator"]["baseMovementSpeed"] = 0.004; },
                   "elevator.baseMovementSpeed: rounds to a standing cabin at level 1"},
        BrokenFile{"RestaurantLoadingTimeZero",
                   [](Json& j) { j["restaurant"]["baseLoadingTime"] = 0; },
                   "restaurant.baseLoadingTime: must be greater than 0, got 0"},
        BrokenFile{"WaiterSpeedZero", [](Json& j) { j["restaurant"]["baseWalkingSpeed"] = 0; },
                   "restaurant.baseWalkingSpeed: must be greater than 0, got 0"},
        BrokenFile{"BarrierRowMissing", [](Json& j) { j["barrier"].erase(4); },
                   "barrier: must hold a row for each of the 5 barriers below kitchen.maxFloor "
                   "(30), got 4"},
        // Floor 25 still gets a barrier while 26 floors can exist.
        BrokenFile{"BarrierRowMissingJustBelowMaxFloor",
                   [](Json& j) {
                       // Floors count from 0 and a barrier stands at every fifth one: 5, 10, 15,
                       // 20 and 25. With 26 floors the last is floor 25, so all five rows are
                       // still needed. One floor fewer and four rows are enough, which
                       // AcceptsTheEdgesOfTheRules checks.
                       j["kitchen"]["maxFloor"] = 26;
                       // Index 4 is the fifth and last row, the one for floor 25. The count is
                       // what the rule looks at.
                       j["barrier"].erase(4);
                   },
                   "barrier: must hold a row for each of the 5 barriers"},
        BrokenFile{"BarrierBuildTimeZero", [](Json& j) { At(j, "/barrier/1/unlockDuration") = 0; },
                   "barrier[1].unlockDuration: must be at least 1, got 0"},
        BrokenFile{"SkillEffectMissing", WithoutEffect("Master", "MovementSpeed"),
                   "skillEffective: must hold a row for Master with MovementSpeed"},
        // A draw of 0 takes the first row walked whatever its rate.
        BrokenFile{"ZeroRateFirstGradeStillDrawn",
                   [](Json& j) {
                       // A rate of 0 does not excuse the first row from having its effects. The
                       // row itself stays, since the first grade has to be Junior.
                       At(j, "/experienceRate/0/rate") = 0;
                       // All six Junior rows go, and the message names the first pair found
                       // missing, the one with UpgradeCost.
                       DropEffectsOf(j, "Junior");
                   },
                   "skillEffective: must hold a row for Junior with UpgradeCost"},
        BrokenFile{"ZeroRateSecondGradeDrawnWithoutJuniors",
                   [](Json& j) {
                       // The second grade is held to the same rule as the first: with Juniors left
                       // out of a draw, it is the first row walked. A rate of 0 does excuse a
                       // later grade, as the Master case further down shows.
                       At(j, "/experienceRate/1/rate") = 0;
                       DropEffectsOf(j, "Senior");
                   },
                   "skillEffective: must hold a row for Senior with UpgradeCost"},
        BrokenFile{"SkillEffectTwice",
                   [](Json& j) { j["skillEffective"].push_back(j["skillEffective"][3]); },
                   "skillEffective[24]: Junior with LoadingSpeed already has a row at "
                   "skillEffective[3]"},
        BrokenFile{"UpgradeCostOfHundredPercent",
                   [](Json& j) { At(j, "/skillEffective/0/effective") = 100; },
                   "skillEffective[0].effective: must be at most 99, got 100"},
        BrokenFile{"SpeedMultiplierZero", [](Json& j) { At(j, "/skillEffective/1/effective") = 0; },
                   "skillEffective[1].effective: must be at least 1, got 0"},
        BrokenFile{"NoElevatorSkill",
                   [](Json& j) {
                       // Sets every rate to 0 except those of WalkingSpeed and CookingSpeed, which
                       // keep what the file gives them. Neither suits the Elevator, so a manager
                       // for it would have no skill to draw. The rule therefore has to look at
                       // each workplace by itself; a positive sum over the whole list is not
                       // enough.
                       for (auto& row : j["skillRate"]) {
                           if (row["skill"] != "WalkingSpeed" && row["skill"] != "CookingSpeed") {
                               row["rate"] = 0;
                           }
                       }
                   },
                   "skillRate: must give a positive rate to a skill that suits the Elevator"},
        BrokenFile{"SkillRateTwice", [](Json& j) { At(j, "/skillRate/1/skill") = "UpgradeCost"; },
                   "skillRate[1].skill: already has a row at skillRate[0], got UpgradeCost"},
        BrokenFile{"GradeRateTwice",
                   [](Json& j) { At(j, "/experienceRate/3/experience") = "Expert"; },
                   "experienceRate[3].experience: already has a row at experienceRate[2]"},
        BrokenFile{"FirstGradeNotJunior",
                   [](Json& j) { std::swap(j["experienceRate"][0], j["experienceRate"][1]); },
                   "experienceRate[0].experience: must be Junior, got Senior"},
        BrokenFile{"NoGradeRate",
                   [](Json& j) {
                       // With every rate at 0 there is no grade left to draw. The rows and their
                       // effects all stay, so only the rates can be what is refused.
                       for (auto& row : j["experienceRate"]) {
                           row["rate"] = 0;
                       }
                   },
                   "experienceRate: must give a positive rate to at least one grade"},
        BrokenFile{"KitchenPriceFlat", [](Json& j) { j["kitchen"]["upgradePriceFactor"] = 0; },
                   "kitchen.upgradePriceFactor: must raise the price per level"},
        // Too small to move (f + 100) / 100 off 1 in single precision.
        BrokenFile{"ElevatorPriceFlatInSinglePrecision",
                   [](Json& j) { j["elevator"]["upgradePriceFactor"] = 1e-6; },
                   "elevator.upgradePriceFactor: must raise the price per level"},
        BrokenFile{"RestaurantPriceFalling",
                   [](Json& j) { j["restaurant"]["upgradePriceFactor"] = -5; },
                   "restaurant.upgradePriceFactor: must raise the price per level"},
        BrokenFile{"MaxLevelZero", [](Json& j) { j["elevator"]["maxLevel"] = 0; },
                   "elevator.maxLevel: must be at least 1, got 0"},
        BrokenFile{"PricesOverflowAtTopLevel",
                   [](Json& j) { j["restaurant"]["maxLevel"] = 100000; },
                   "restaurant.maxLevel: is too high"},
        BrokenFile{"KitchenPricesOverflowAtTopLevel",
                   [](Json& j) { j["kitchen"]["maxLevel"] = 20000; },
                   "kitchen.maxLevel: is too high"},
        BrokenFile{"FloorPriceOverflows", [](Json& j) { j["kitchen"]["unlockPriceFactor"] = 1e12; },
                   "kitchen.maxFloor: is too high: the price of floor"},
        BrokenFile{"FarFloorCooksNothing",
                   [](Json& j) { j["kitchen"]["transporterCapacityFactor"] = 10000; },
                   "kitchen.transporterCapacityFactor: leaves floor 2 an empty level-1 load"},
        BrokenFile{
            "CookingTooSlowForTheLoad",
            [](Json& j) {
                // Both fields are changed so that the right one gets named. The load of floor 0
                // comes to 30 and is not empty, so the capacity factor is not at fault there; the
                // cooking time of 100 is what leaves nothing cooked.
                j["kitchen"]["transporterCapacityFactor"] = 1.2;
                j["kitchen"]["baseCookingTime"] = 100;
            },
            "kitchen.baseCookingTime: leaves floor 0 (a level-1 load of 30) cooking nothing"},
        BrokenFile{"WaiterLoadEmpty", [](Json& j) { j["restaurant"]["loadFactor"] = 0.5; },
                   "restaurant.loadFactor: leaves the level-1 load empty, got 0.5"},
        BrokenFile{"CabinLoadEmpty", [](Json& j) { j["elevator"]["loadFactor"] = -99.5; },
                   "elevator.loadFactor: leaves the level-1 load empty, got -99.5"},
        BrokenFile{"FirstFloorUnaffordable", [](Json& j) { j["general"]["startCash"] = 10; },
                   "general.startCash: must pay for the first floor (25), got 10"},
        BrokenFile{"OfflineTimesCrossed", [](Json& j) { j["general"]["maxOfflineTime"] = 60; },
                   "general.maxOfflineTime: must be at least minOfflineTime (120), got 60"},
        BrokenFile{"DiamondPricesCrossed", [](Json& j) { j["kitchen"]["maxSuperCashUnlock"] = 5; },
                   "kitchen.maxSuperCashUnlock: must be at least minSuperCashUnlock (10), got 5"},
        BrokenFile{"BoostCapBelowOneVideo",
                   [](Json& j) { j["boost"]["boostIncomeMaxDuration"] = 60; },
                   "boost.boostIncomeMaxDuration: must be at least boostIncomeDuration (14400)"},
        BrokenFile{"IdleRateAboveWhole", [](Json& j) { j["general"]["idleCashRate"] = 150; },
                   "general.idleCashRate: must be at most 100, got 150"},
        BrokenFile{"NoSaveKey", [](Json& j) { j["general"]["dataName"] = ""; },
                   "general.dataName: must not be empty"},
        BrokenFile{"NoSkillPicture", [](Json& j) { At(j, "/skillRate/4/disableSprite") = ""; },
                   "skillRate[4].disableSprite: must not be empty"},
        BrokenFile{"IntBeyond32Bits",
                   [](Json& j) { j["kitchen"]["baseUnlockPrice"] = 3000000000u; },
                   "kitchen.baseUnlockPrice: 3000000000 does not fit 32 bits"},
        BrokenFile{"IntBelow32Bits", [](Json& j) { j["freeCash"]["cooldownPerAds"] = -3000000000; },
                   "freeCash.cooldownPerAds: -3000000000 does not fit 32 bits"},
        BrokenFile{"FloatBeyondSinglePrecision",
                   [](Json& j) { j["elevator"]["loadFactor"] = 1e39; },
                   "elevator.loadFactor: 1e+39 does not fit single precision"},
        BrokenFile{"IntAsText", [](Json& j) { j["kitchen"]["maxLevel"] = "many"; },
                   "kitchen.maxLevel: expected a whole number, found string"},
        BrokenFile{"IntWithFraction", [](Json& j) { j["kitchen"]["maxFloor"] = 2.5; },
                   "kitchen.maxFloor: expected a whole number, found 2.5"},
        BrokenFile{"FloatAsBool", [](Json& j) { j["kitchen"]["unlockBarrierFactor"] = true; },
                   "kitchen.unlockBarrierFactor: expected a number, found true"},
        BrokenFile{"TextAsNumber", [](Json& j) { j["general"]["dataName"] = 7; },
                   "general.dataName: expected a text, found 7"},
        BrokenFile{"UnknownSkillName",
                   [](Json& j) { At(j, "/skillEffective/2/skill") = "Cooking"; },
                   "skillEffective[2].skill: expected one of \"UpgradeCost\", \"WalkingSpeed\", "
                   "\"CookingSpeed\", \"LoadingSpeed\", \"MovementSpeed\", \"LoadExpansion\", "
                   "found string"},
        BrokenFile{"GradeAsNumber", [](Json& j) { At(j, "/experienceRate/2/experience") = 2; },
                   "experienceRate[2].experience: expected one of \"Junior\", \"Senior\", "
                   "\"Expert\", \"Master\", found 2"},
        BrokenFile{"ColourWithThreeChannels",
                   [](Json& j) { At(j, "/experienceRate/2/textColor") = Json::array({1, 0, 0}); },
                   "experienceRate[2].textColor: must be [r, g, b, a] with four numbers in 0..1, "
                   "got [1,0,0]"},
        BrokenFile{"ColourChannelAboveOne",
                   [](Json& j) { At(j, "/experienceRate/1/borderColor/1") = 2; },
                   "experienceRate[1].borderColor: must be [r, g, b, a]"},
        BrokenFile{"WorkerLevelsNotArray",
                   [](Json& j) { j["restaurant"]["bonusWaiterLevel"] = 10; },
                   "restaurant.bonusWaiterLevel: expected a list, found number"},
        BrokenFile{"GroupNotObject", [](Json& j) { j["boost"] = Json::array(); },
                   "boost: expected an object, found array"},
        BrokenFile{"RowNotObject", [](Json& j) { At(j, "/barrier/3") = 5; },
                   "barrier[3]: expected an object, found number"},
        BrokenFile{"FieldMissing", [](Json& j) { j["restaurant"].erase("bonusWaiterLevel"); },
                   "restaurant: the field \"bonusWaiterLevel\" is missing"},
        BrokenFile{"GroupMissing", [](Json& j) { j.erase("freeCash"); },
                   "the field \"freeCash\" is missing"},
        BrokenFile{"RowFieldMissing",
                   [](Json& j) { At(j, "/skillEffective/3").erase("remaining"); },
                   "skillEffective[3]: the field \"remaining\" is missing"},
        // The chain of restaurants.
        BrokenFile{"NoRestaurant", [](Json& j) { j["restaurants"] = Json::array(); },
                   "restaurants: must hold at least one restaurant"},
        BrokenFile{"TooManyRestaurants",
                   [](Json& j) {
                       // The shipped list holds 3 restaurants, so 100 more make the 103 in the
                       // message.
                       for (int i = 0; i < 100; ++i) {
                           // Copies a row that is valid in itself, so the length of the list is
                           // the only thing wrong with it.
                           j["restaurants"].push_back(j["restaurants"][1]);
                       }
                   },
                   "restaurants: must hold at most 100 restaurants, got 103"},
        BrokenFile{"RestaurantNameEmpty", [](Json& j) { At(j, "/restaurants/1/name") = ""; },
                   "restaurants[1].name: must not be empty"},
        BrokenFile{"RestaurantLookAPath",
                   [](Json& j) { At(j, "/restaurants/2/look") = "../../etc"; },
                   "restaurants[2].look: must be a folder name"},
        BrokenFile{"RestaurantPriceScaleBelowOne",
                   [](Json& j) { At(j, "/restaurants/1/priceScale") = 0.5; },
                   "restaurants[1].priceScale: must be at least 1, got 0.5"},
        BrokenFile{"RestaurantOutputScaleZero",
                   [](Json& j) { At(j, "/restaurants/2/outputScale") = 0; },
                   "restaurants[2].outputScale: must be at least 1, got 0"},
        BrokenFile{"RestaurantBarrierTimeScaleZero",
                   [](Json& j) { At(j, "/restaurants/1/barrierTimeScale") = 0; },
                   "restaurants[1].barrierTimeScale: must be greater than 0, got 0"},
        BrokenFile{"RestaurantPricesOverflow",
                   [](Json& j) { At(j, "/restaurants/2/priceScale") = 1e300; },
                   "restaurants[2].priceScale: is too high: the top prices overflow"},
        BrokenFile{"RestaurantLoadsOverflowOnceEveryOneIsFinished",
                   [](Json& j) { j["lastingMultiplier"] = 1e100; },
                   "restaurants[0].outputScale: is too high: the top loads with every "
                   "restaurant finished overflow"},
        BrokenFile{"RestaurantStartCashShortOfTheFirstFloor",
                   [](Json& j) { At(j, "/restaurants/1/startCash") = 1000; },
                   "restaurants[1].startCash: must pay for the first floor (250000), got 1000"},
        BrokenFile{"LaterRestaurantWithoutStartCash",
                   [](Json& j) { At(j, "/restaurants/1").erase("startCash"); },
                   "restaurants[1]: the field \"startCash\" is missing"},
        BrokenFile{"FirstRestaurantStartCashDiffers",
                   [](Json& j) { At(j, "/restaurants/0/startCash") = 60; },
                   "restaurants[0].startCash: must equal general.startCash (50) or be left out"},
        BrokenFile{"LastingMultiplierBelowOne", [](Json& j) { j["lastingMultiplier"] = 0.5; },
                   "lastingMultiplier: must be at least 1, got 0.5"},
        BrokenFile{"RestaurantsNotAList", [](Json& j) { j["restaurants"] = 3; },
                   "restaurants: expected a list, found number"}),
    [](const ::testing::TestParamInfo<BrokenFile>& info) { return std::string(info.param.name); });

// The counterpart of the refusals: files that come close to a rule without breaking it must load.
// A check that is tightened by one step too many fails here.
TEST(ConfigurationLoaderTest, AcceptsTheEdgesOfTheRules) {
    const std::vector<std::pair<const char*, std::function<void(Json&)>>> cases = {
        // A barrier at floor 25 never shows when 25 floors is the end.
        {"no row for a barrier at maxFloor",
         [](Json& j) {
             // With 25 floors the last is floor 24, so barriers stand only at 5, 10, 15 and 20.
             // Four rows cover them, and the fifth can go.
             j["kitchen"]["maxFloor"] = 25;
             j["barrier"].erase(4);
         }},
        // Rows beyond the last barrier are spare.
        {"spare barrier rows", [](Json& j) { j["barrier"].push_back(j["barrier"][0]); }},
        // A grade past the first two with no rate is never drawn and needs no effects.
        {"undrawable grade without effects",
         [](Json& j) {
             // Row 3 is Master. Both steps are needed: with a positive rate the same missing
             // effects would be refused, as they are for Master with MovementSpeed above.
             At(j, "/experienceRate/3/rate") = 0;
             DropEffectsOf(j, "Master");
         }},
        {"start cash exactly the first floor", [](Json& j) { j["general"]["startCash"] = 25; }},
        {"extra fields ignored", [](Json& j) { j["kitchen"]["designerNote"] = "tuned in May"; }},
        {"float fields written as whole numbers",
         [](Json& j) { j["kitchen"]["baseCookingTime"] = 3; }},
    };
    // Each case loads its own fresh copy of the file, and a failure is only recorded, so the
    // remaining cases still run.
    for (const auto& [name, mutate] : cases) {
        SCOPED_TRACE(name);
        const auto result = LoadMutated(mutate);
        EXPECT_TRUE(result.value.has_value()) << result.error;
    }
}

// Compares the restaurants of the shipped file with a plain parse of the same text, row by row, so
// the order counts as well as the values.
TEST(ConfigurationLoaderTest, RestaurantsArriveInOrder) {
    const auto result = ConfigurationLoader::LoadText(ShippedText());
    ASSERT_TRUE(result.value) << result.error;
    const Json json = ShippedJson();
    const auto& restaurants = result.value->restaurants;
    // Checked before the loop, because the index runs over the loaded list and is used on the JSON
    // rows too.
    ASSERT_EQ(restaurants.size(), json["restaurants"].size());
    for (std::size_t i = 0; i < restaurants.size(); ++i) {
        SCOPED_TRACE(i);
        const Json& row = json["restaurants"][i];
        EXPECT_EQ(restaurants[i].name, row["name"]);
        EXPECT_EQ(restaurants[i].look, row["look"]);
        // Both sides turn the same digits into a double, so the comparison can be exact.
        EXPECT_EQ(restaurants[i].priceScale, row["priceScale"].get<double>());
        EXPECT_EQ(restaurants[i].outputScale, row["outputScale"].get<double>());
        EXPECT_EQ(restaurants[i].barrierTimeScale, row["barrierTimeScale"].get<double>());
        EXPECT_EQ(restaurants[i].managerPriceScale, row["managerPriceScale"].get<double>());
        // Only the first restaurant may leave startCash out, and it then takes general.startCash.
        // If it does give one, the two must be equal. A later restaurant without it is refused, so
        // for those rows the value in the file is the one compared.
        EXPECT_EQ(restaurants[i].startCash, row.contains("startCash")
                                                ? row["startCash"].get<double>()
                                                : result.value->general.startCash);
    }
    // Stands beside the list in the file, not inside a restaurant, so it is compared once.
    EXPECT_EQ(result.value->lastingMultiplier, json["lastingMultiplier"].get<double>());
}

// A file from before the chain plays its one restaurant as written.
TEST(ConfigurationLoaderTest, AFileWithoutRestaurantsPlaysOneAsWritten) {
    // Both fields have to go, as neither was in such a file. The rest stays as shipped, which
    // shows that the two are optional while a missing group such as freeCash is refused.
    const auto result = LoadMutated([](Json& j) {
        j.erase("restaurants");
        j.erase("lastingMultiplier");
    });
    ASSERT_TRUE(result.value) << result.error;
    // Asserted because the next line takes the first element, which an empty list does not have.
    ASSERT_EQ(result.value->restaurants.size(), 1u);
    const RestaurantSection& only = result.value->restaurants[0];
    // The loader supplies this name itself. A restaurant that is listed in the file has to bring
    // its own, since an empty one is refused there.
    EXPECT_EQ(only.name, "showapptitle");
    EXPECT_EQ(only.look, "");
    // A scale of 1 leaves the numbers of the other sections as they are: a price of 25 stays 25 *
    // 1 = 25. It is also the lowest value the loader takes for the price and output scales.
    EXPECT_EQ(only.priceScale, 1.0);
    EXPECT_EQ(only.outputScale, 1.0);
    EXPECT_EQ(only.barrierTimeScale, 1.0);
    EXPECT_EQ(only.managerPriceScale, 1.0);
    // The same fallback that a listed first restaurant without startCash gets.
    EXPECT_EQ(only.startCash, result.value->general.startCash);
    // With one restaurant and a multiplier of 1, finishing it adds nothing to the loads.
    EXPECT_EQ(result.value->lastingMultiplier, 1.0);
}

// A Json tree keeps one value per key, so the repeat has to be put in as text. The library's plain
// parse would accept it and quietly keep one of the values, so the loader has to look for repeats
// itself.
TEST(ConfigurationLoaderTest, RefusesAFieldWrittenTwice) {
    // Parsing and dumping removes the spaces and line breaks of the shipped file, so the anchors
    // below match however that file is laid out.
    const std::string shipped = Json::parse(ShippedText()).dump();
    // Puts extra text right behind the first occurrence of the anchor, in a fresh copy of the
    // shipped text. The anchor check only records a failure, because an assertion cannot be used
    // in a lambda that returns a string.
    const auto insertAfter = [&](const std::string& anchor, const std::string& extra) {
        std::string text = shipped;
        const auto at = text.find(anchor);
        EXPECT_NE(at, std::string::npos) << anchor;
        return text.insert(at + anchor.size(), extra);
    };

    // The new maxLevel comes first in the group and the shipped one follows, so the key is there
    // twice. The value 5 plays no part; the repeat alone is refused.
    const auto inGroup =
        ConfigurationLoader::LoadText(insertAfter("\"kitchen\":{", "\"maxLevel\":5,"));
    EXPECT_FALSE(inGroup.value.has_value());
    EXPECT_THAT(inGroup.error, HasSubstr("kitchen.maxLevel: the key appears twice"));

    // Inside a list the path must also carry the row number. The two copies stand at the start of
    // the first row, so the message has to name barrier[0].
    const auto inRow = ConfigurationLoader::LoadText(
        insertAfter("\"barrier\":[{", "\"unlockDuration\":1,\"unlockDuration\":2,"));
    EXPECT_FALSE(inRow.value.has_value());
    EXPECT_THAT(inRow.error, HasSubstr("barrier[0].unlockDuration: the key appears twice"));
}

TEST(ConfigurationLoaderTest, SyntaxErrorsNameThePosition) {
    const auto trailingComma = ConfigurationLoader::LoadText("{\n  \"general\": {},\n}");
    EXPECT_FALSE(trailingComma.value.has_value());
    EXPECT_THAT(trailingComma.error, HasSubstr("general: parse error at line 3, column 1"));
    EXPECT_THAT(trailingComma.error, HasSubstr("line 3, column 1"));

    const std::string shipped = ShippedText();
    // Half of the file cannot be complete JSON, because the brace that closes the outermost object
    // is missing. Where the cut falls depends on the file, so the position is not checked.
    const auto truncated = ConfigurationLoader::LoadText(shipped.substr(0, shipped.size() / 2));
    EXPECT_FALSE(truncated.value.has_value());
    EXPECT_THAT(truncated.error, HasSubstr("parse error at line"));

    // An empty text is a syntax error as well, and not an object that lacks its fields.
    const auto empty = ConfigurationLoader::LoadText("");
    EXPECT_FALSE(empty.value.has_value());
    EXPECT_THAT(empty.error, HasSubstr("parse error at line"));
}

TEST(ConfigurationLoaderTest, RefusesWhatIsNotABalancingObject) {
    // Three kinds of refusal: valid JSON of the wrong type, a number too large for a double, which
    // ends near 1.8e308, and an object without its fields, where the first one missed is general.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"[1, 2]", "expected an object, found array"},
        {"{\"general\": 1e400}", "general: number overflow"},
        {"{}", "the field \"general\" is missing"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const auto result = ConfigurationLoader::LoadText(text);
        EXPECT_FALSE(result.value.has_value());
        // The message is matched in part, so each text needs only the words that tell its kind of
        // refusal from the others.
        EXPECT_THAT(result.error, HasSubstr(expected));
    }
}

TEST(ConfigurationLoaderTest, FileErrorsNameThePath) {
    // A folder with a fixed name under GoogleTest's temporary directory, so two runs at the same
    // time would share it.
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / "configuration_loader_test";
    // Does not fail when the folder is still there from a run that was cut short.
    std::filesystem::create_directories(folder);
    const std::filesystem::path broken = folder / "broken.json";
    {
        Json json = ShippedJson();
        json["kitchen"]["barrierStep"] = 0;
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file, so the load below sees all of it.
        std::ofstream(broken) << json.dump();
    }

    // The mistake is the same as in the BarrierStepZero case. What is new is the path that
    // LoadFile puts in front of the message, followed by a colon.
    const auto brokenResult = ConfigurationLoader::LoadFile(broken);
    EXPECT_FALSE(brokenResult.value.has_value());
    EXPECT_THAT(brokenResult.error,
                HasSubstr(broken.string() + ": kitchen.barrierStep: must be at least 1, got 0"));

    // This name was never written, so the load has nothing to open. The path in the message is the
    // only hint at which file was looked for.
    const auto missing = ConfigurationLoader::LoadFile(folder / "absent.json");
    EXPECT_FALSE(missing.value.has_value());
    EXPECT_THAT(missing.error, HasSubstr((folder / "absent.json").string()));

    // A folder exists, and on some systems it can even be opened as a stream, with only the
    // reading failing. It must be refused as unreadable and not reported as a syntax error in an
    // empty text.
    const auto directory = ConfigurationLoader::LoadFile(folder);
    EXPECT_FALSE(directory.value.has_value());
    EXPECT_THAT(directory.error, HasSubstr("is not a readable file"));

    // The checks above record a failure without leaving the test, so the folder is removed even
    // when one of them fails.
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace economy
