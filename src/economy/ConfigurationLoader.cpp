/*
 * Turns the text of a balancing file into a Configuration, or into one refusal message that names
 * the offending field. Control runs through two passes: the Read functions copy typed JSON values
 * into the struct, then the Check functions test that struct against the price, load and draw
 * formulas. A single JsonReader is handed through both passes and carries the refusal, so helpers
 * return nothing and callers ask Refused() instead. The order matters: checking starts only after
 * a complete read, and later checks divide by, loop up to or index with values that earlier ones
 * have bounded.
 */
#include "economy/ConfigurationLoader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "economy/GameProcess.h"
#include "engine/JsonReader.h"

namespace economy {
namespace {

using engine::JsonReader;
using Json = JsonReader::Json;

// A balancing file is a few kilobytes; anything this large is not one.
constexpr std::size_t kMaxFileSize = 16u * 1024u * 1024u;
// Every floor is a scene object with its cooks; the checks below also walk every floor once.
constexpr int32_t kMaxFloorLimit = 10000;
// Each restaurant is a line on the restaurants screen and a record in the save.
constexpr std::size_t kMaxRestaurants = 100;
// Shared by the lookup in ReadRestaurants and the paths in the refusals, so a message names the
// same key that was read.
constexpr const char* kRestaurantsKey = "restaurants";
// A string-table id, not text to show. It names the single restaurant that ReadRestaurants adds
// when the file has no list.
constexpr const char* kFirstRestaurantName = "showapptitle";

// Serves three purposes: parsing a grade, printing it in a refusal, and listing the grades whose
// skill rows CheckSkillEffects demands. A grade missing here would be left out of all three, and
// the count in the type has to grow with the list.
constexpr JsonReader::Names<Experience, 4> kExperienceNames{{
    {"Junior", Experience::Junior},
    {"Senior", Experience::Senior},
    {"Expert", Experience::Expert},
    {"Master", Experience::Master},
}};

// Used like the grade table: for parsing, for messages, and as the list of skills that
// CheckSkillEffects combines with the grades.
constexpr JsonReader::Names<ManagerSkill, 6> kSkillNames{{
    {"UpgradeCost", ManagerSkill::UpgradeCost},
    {"WalkingSpeed", ManagerSkill::WalkingSpeed},
    {"CookingSpeed", ManagerSkill::CookingSpeed},
    {"LoadingSpeed", ManagerSkill::LoadingSpeed},
    {"MovementSpeed", ManagerSkill::MovementSpeed},
    {"LoadExpansion", ManagerSkill::LoadExpansion},
}};

// Not used for reading. CheckSkillRates walks it to make sure that each station has a skill its
// managers can draw.
constexpr JsonReader::Names<Location, 3> kLocationNames{{
    {"Kitchen", Location::Kitchen},
    {"Elevator", Location::Elevator},
    {"Restaurant", Location::Restaurant},
}};

// Reverse lookup for messages, from value to the spelling used in the file. The search is linear,
// which is fine for tables of at most six entries that are only searched when a refusal is being
// written.
template <typename Enum, std::size_t N>
std::string_view NameOf(const JsonReader::Names<Enum, N>& names, Enum value) {
    for (const auto& [name, candidate] : names) {
        if (candidate == value) {
            return name;
        }
    }
    // A value without a table entry still gives a printable message.
    return "?";
}

// Builds the dotted path shown in refusals: "kitchen" and "bonus" give "kitchen.bonus", while an
// empty path gives the name alone, with no leading dot.
std::string Member(std::string_view path, std::string_view name) {
    return path.empty() ? std::string(name) : fmt::format("{}.{}", path, name);
}

// The index counts from 0 as in the JSON list, so "barrier[2]" is the row of barrier 3 in the
// game's own count from 1.
std::string Element(std::string_view path, std::size_t index) {
    return fmt::format("{}[{}]", path, index);
}

// ---------------------------------------------------------------------------------------------
// Reading: JSON types and ranges of single values. Every field is required; fields nobody asks
// for are ignored.

void Read(JsonReader& in, const Json& object, JsonReader::Key key, int32_t& out) {
    in.Int(object, key, out);
}

// The destination's type picks the overload. Changing a field's type in Configuration therefore
// also changes which JSON accessor reads it, without any edit at the call.
void Read(JsonReader& in, const Json& object, JsonReader::Key key, float& out) {
    in.Float(object, key, out);
}

void Read(JsonReader& in, const Json& object, JsonReader::Key key, double& out) {
    in.Number(object, key, out);
}

void Read(JsonReader& in, const Json& object, JsonReader::Key key, std::string& out) {
    in.Text(object, key, out);
}

// Grades are written in the file by name, with the spelling of kExperienceNames, so reordering the
// enum does not change what existing files mean.
void Read(JsonReader& in, const Json& object, JsonReader::Key key, Experience& out) {
    in.Name(object, key, kExperienceNames, out);
}

void Read(JsonReader& in, const Json& object, JsonReader::Key key, ManagerSkill& out) {
    in.Name(object, key, kSkillNames, out);
}

// Reads a color as an array of four channels in 0..1. [1, 0.5, 0, 1] is accepted; [255, 128, 0,
// 255] is refused because its channels exceed 1, and [1, 0.5, 0] because the alpha is missing.
void Read(JsonReader& in, const Json& object, JsonReader::Key key, engine::Color& out) {
    in.Field(object, key, [&](const Json& value) {
        // The number test comes first, so the conversions to double are only reached for values
        // that are numbers.
        const auto isChannel = [](const Json& channel) {
            return channel.is_number() && channel.get<double>() >= 0.0 &&
                   channel.get<double>() <= 1.0;
        };
        if (!value.is_array() || value.size() != 4 ||
            !std::all_of(value.begin(), value.end(), isChannel)) {
            // An array is printed in full, so the wrong channel can be seen; anything else is only
            // described.
            return in.Fail(fmt::format("must be [r, g, b, a] with four numbers in 0..1, got {}",
                                       value.is_array() ? value.dump() : in.Describe(value)));
        }
        // Reached only after all four channels have passed, so a refused color leaves the
        // destination as it was and the indexes 0 to 3 exist.
        out = engine::Color{value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                            value[3].get<float>()};
        return true;
    });
}

// Reads a plain list of whole numbers, such as the levels that add a worker. The vector grows by
// one per element, so the slot exists before AsInt writes to it; after a refusal it may hold only
// part of the list.
void Read(JsonReader& in, const Json& object, JsonReader::Key key, std::vector<int32_t>& out) {
    in.List(object, key, [&](const Json& value, std::size_t i) {
        out.resize(i + 1);
        return in.AsInt(value, out[i]);
    });
}

// Common frame for the nested objects. The field readers return nothing, so the reader's refusal
// state is what tells the enclosing Object call whether the group succeeded. That lets a group be
// written as a flat run of Read calls without testing each one.
template <typename Group, typename ReadFields>
void ReadGroup(JsonReader& in, const Json& object, std::string_view name, Group& out,
               ReadFields readFields) {
    in.Object(
        object, name,
        [&](const Json& group) {
            readFields(in, group, out);
            return !in.Refused();
        },
        JsonReader::Unknown::Ignore);
}

// The list counterpart of ReadGroup: one Row per JSON object, in file order. Order is significant
// for several lists, since barriers are found by position and the checks of the grades look at the
// first row.
template <typename Row, typename ReadFields>
void ReadRows(JsonReader& in, const Json& object, std::string_view name, std::vector<Row>& out,
              ReadFields readRow) {
    in.List(object, name, [&](const Json& value, std::size_t i) {
        // Growing the vector can move the rows, so out[i] is bound only after the resize and is
        // not kept between elements.
        out.resize(i + 1);
        return in.Record(
            value,
            [&](const Json& row) {
                readRow(in, row, out[i]);
                return !in.Refused();
            },
            JsonReader::Unknown::Ignore);
    });
}

// The key strings repeat the field names, so renaming a field here also changes the file format.
// Negative amounts, a rate above 100 or a maximum below its minimum are left to CheckGeneral.
void ReadGeneral(JsonReader& in, const Json& j, Configuration::General& out) {
    Read(in, j, "dataName", out.dataName);
    Read(in, j, "startCash", out.startCash);
    Read(in, j, "startDiamond", out.startDiamond);
    Read(in, j, "idleCashRate", out.idleCashRate);
    Read(in, j, "minOfflineTime", out.minOfflineTime);
    Read(in, j, "maxOfflineTime", out.maxOfflineTime);
    Read(in, j, "baseInstantCoin", out.baseInstantCoin);
    Read(in, j, "instantCoinTime", out.instantCoinTime);
}

void ReadBoost(JsonReader& in, const Json& j, Configuration::Boost& out) {
    Read(in, j, "boostIncomeDuration", out.boostIncomeDuration);
    Read(in, j, "boostIncomeEffective", out.boostIncomeEffective);
    Read(in, j, "boostIncomeMaxDuration", out.boostIncomeMaxDuration);
    Read(in, j, "onlineBoostEffective", out.onlineBoostEffective);
    Read(in, j, "offlineBoostEffective", out.offlineBoostEffective);
}

// Row reader shared by the bonus lists of the kitchen, the elevator and the restaurant. Rising
// order of the levels is a property of the whole list and is tested by CheckBonusLevels.
void ReadBonusLevel(JsonReader& in, const Json& j, Configuration::NextBonusLevel& out) {
    Read(in, j, "level", out.level);
    Read(in, j, "superCash", out.superCash);
}

void ReadKitchen(JsonReader& in, const Json& j, Configuration::Kitchen& out) {
    Read(in, j, "maxLevel", out.maxLevel);
    Read(in, j, "maxFloor", out.maxFloor);
    Read(in, j, "barrierStep", out.barrierStep);
    Read(in, j, "baseUnlockPrice", out.baseUnlockPrice);
    Read(in, j, "baseManagerPrice", out.baseManagerPrice);
    Read(in, j, "minSuperCashUnlock", out.minSuperCashUnlock);
    Read(in, j, "maxSuperCashUnlock", out.maxSuperCashUnlock);
    Read(in, j, "baseCookingTime", out.baseCookingTime);
    Read(in, j, "baseWalkingSpeed", out.baseWalkingSpeed);
    Read(in, j, "hireManagerFactor", out.hireManagerFactor);
    Read(in, j, "unlockPriceFactor", out.unlockPriceFactor);
    Read(in, j, "upgradePriceFactor", out.upgradePriceFactor);
    Read(in, j, "upgradeBonusFactor", out.upgradeBonusFactor);
    Read(in, j, "unlockBarrierFactor", out.unlockBarrierFactor);
    Read(in, j, "transporterCapacityFactor", out.transporterCapacityFactor);
    // A bare list of levels, unlike the bonus list below it, whose entries are objects with a
    // level and a payment.
    Read(in, j, "bonusTransporterLevel", out.bonusTransporterLevel);
    ReadRows(in, j, "bonus", out.bonus, ReadBonusLevel);
}

void ReadElevator(JsonReader& in, const Json& j, Configuration::Elevator& out) {
    Read(in, j, "maxLevel", out.maxLevel);
    Read(in, j, "baseManagerPrice", out.baseManagerPrice);
    Read(in, j, "baseUpgradePrice", out.baseUpgradePrice);
    Read(in, j, "loadFactor", out.loadFactor);
    Read(in, j, "baseLoadingTime", out.baseLoadingTime);
    Read(in, j, "baseMovementSpeed", out.baseMovementSpeed);
    Read(in, j, "hireManagerFactor", out.hireManagerFactor);
    Read(in, j, "upgradePriceFactor", out.upgradePriceFactor);
    Read(in, j, "movementSpeedFactor", out.movementSpeedFactor);
    Read(in, j, "upgradeLoadBonusFactor", out.upgradeLoadBonusFactor);
    ReadRows(in, j, "bonus", out.bonus, ReadBonusLevel);
}

// This is the waiters' station, the file's single "restaurant" object. The chain of restaurants is
// the separate "restaurants" list, read by ReadRestaurants.
void ReadRestaurant(JsonReader& in, const Json& j, Configuration::Restaurant& out) {
    Read(in, j, "maxLevel", out.maxLevel);
    Read(in, j, "baseManagerPrice", out.baseManagerPrice);
    Read(in, j, "baseUpgradePrice", out.baseUpgradePrice);
    Read(in, j, "baseLoadingTime", out.baseLoadingTime);
    Read(in, j, "baseWalkingSpeed", out.baseWalkingSpeed);
    Read(in, j, "loadFactor", out.loadFactor);
    Read(in, j, "hireManagerFactor", out.hireManagerFactor);
    Read(in, j, "upgradePriceFactor", out.upgradePriceFactor);
    Read(in, j, "upgradeLoadBonusFactor", out.upgradeLoadBonusFactor);
    Read(in, j, "bonusWaiterLevel", out.bonusWaiterLevel);
    ReadRows(in, j, "bonus", out.bonus, ReadBonusLevel);
}

void ReadFreeCash(JsonReader& in, const Json& j, Configuration::FreeCash& out) {
    Read(in, j, "diamondBonus", out.diamondBonus);
    Read(in, j, "watchAdLimited", out.watchAdLimited);
    Read(in, j, "cooldownPerAds", out.cooldownPerAds);
}

// A row does not say which barrier it belongs to: its position does, so inserting one in the
// middle of the file shifts the barriers after it.
void ReadBarrier(JsonReader& in, const Json& j, Configuration::Barrier& out) {
    Read(in, j, "unlockDuration", out.unlockDuration);
    Read(in, j, "diamondToUnlock", out.diamondToUnlock);
    Read(in, j, "reduceProcessTime", out.reduceProcessTime);
}

void ReadSkillRate(JsonReader& in, const Json& j, Configuration::SkillRate& out) {
    Read(in, j, "rate", out.rate);
    Read(in, j, "skill", out.skill);
    Read(in, j, "enableSprite", out.enableSprite);
    Read(in, j, "disableSprite", out.disableSprite);
}

void ReadExperienceRate(JsonReader& in, const Json& j, Configuration::ExperienceRate& out) {
    Read(in, j, "rate", out.rate);
    Read(in, j, "avatar", out.avatar);
    Read(in, j, "textColor", out.textColor);
    Read(in, j, "borderColor", out.borderColor);
    Read(in, j, "experience", out.experience);
}

void ReadSkillEffective(JsonReader& in, const Json& j, Configuration::SkillEffective& out) {
    Read(in, j, "effective", out.effective);
    Read(in, j, "cooldown", out.cooldown);
    Read(in, j, "remaining", out.remaining);
    Read(in, j, "skill", out.skill);
    Read(in, j, "experience", out.experience);
}

// The first restaurant opens with a new game, on general.startCash: its entry may leave its
// start cash out (and is refused when it says otherwise).
void ReadRestaurantSection(JsonReader& in, const Json& j, RestaurantSection& out, bool first) {
    Read(in, j, "name", out.name);
    Read(in, j, "look", out.look);
    Read(in, j, "priceScale", out.priceScale);
    Read(in, j, "outputScale", out.outputScale);
    // Only the key's kind differs between the two cases. When the first entry omits it, the field
    // keeps the general start cash that ReadRestaurants stored there beforehand; later entries
    // have to state their own.
    Read(in, j, first ? JsonReader::Optional("startCash") : JsonReader::Key("startCash"),
         out.startCash);
    Read(in, j, "barrierTimeScale", out.barrierTimeScale);
    Read(in, j, "managerPriceScale", out.managerPriceScale);
}

// Files from before the chain of restaurants play their one restaurant as written, under the
// name its sign shows.
void ReadRestaurants(JsonReader& in, const Json& j, Configuration& configuration) {
    // Asks whether the key is present rather than whether any rows came out. A file with an empty
    // list keeps it empty and is refused by CheckRestaurants, while a file without the key gets
    // the default restaurant below.
    const bool listed = j.contains(kRestaurantsKey);
    auto& rows = configuration.restaurants;
    in.List(j, JsonReader::Optional(kRestaurantsKey), [&](const Json& value, std::size_t i) {
        rows.resize(i + 1);
        // Seeds the value before the row is read, for the first entry that may leave it out. It is
        // an exact copy, so the equality test at the end of CheckRestaurants holds for an omitted
        // start cash.
        rows[i].startCash = configuration.general.startCash;
        return in.Record(
            value,
            [&](const Json& row) {
                ReadRestaurantSection(in, row, rows[i], i == 0);
                return !in.Refused();
            },
            JsonReader::Unknown::Ignore);
    });
    // Without this key the multiplier stays at its initial 1.0, so finished restaurants add
    // nothing to the income.
    in.Number(j, JsonReader::Optional("lastingMultiplier"), configuration.lastingMultiplier);
    // Skipped after a refusal, when the configuration is going to be discarded anyway.
    if (!listed && !in.Refused()) {
        // The remaining members keep their defaults: every scale is 1 and the look is empty, so
        // the figures play exactly as written.
        RestaurantSection only;
        only.name = kFirstRestaurantName;
        only.startCash = configuration.general.startCash;
        rows.push_back(only);
    }
}

// Fills a Configuration from the root object. After a refusal the result is only partly filled, so
// the caller has to ask the reader before using it, as LoadText does.
Configuration ReadConfiguration(JsonReader& in, const Json& root) {
    Configuration configuration;
    in.Record(
        root,
        [&](const Json& j) {
            ReadGroup(in, j, "general", configuration.general, ReadGeneral);
            ReadGroup(in, j, "boost", configuration.boost, ReadBoost);
            ReadGroup(in, j, "kitchen", configuration.kitchen, ReadKitchen);
            ReadGroup(in, j, "elevator", configuration.elevator, ReadElevator);
            ReadGroup(in, j, "restaurant", configuration.restaurant, ReadRestaurant);
            ReadGroup(in, j, "freeCash", configuration.freeCash, ReadFreeCash);
            ReadRows(in, j, "barrier", configuration.barrier, ReadBarrier);
            ReadRows(in, j, "skillRate", configuration.skillRate, ReadSkillRate);
            ReadRows(in, j, "experienceRate", configuration.experienceRate, ReadExperienceRate);
            ReadRows(in, j, "skillEffective", configuration.skillEffective, ReadSkillEffective);
            // Has to follow the "general" group, because general.startCash supplies the start cash
            // of the first or only restaurant. Read earlier, it would hand on the initial 0.
            ReadRestaurants(in, j, configuration);
            return !in.Refused();
        },
        JsonReader::Unknown::Ignore);
    return configuration;
}

// ---------------------------------------------------------------------------------------------
// Checking: the invariants the formulas rely on, and what keeps their results finite.

template <typename T>
void AtLeast(JsonReader& refusal, std::string_view path, T value, T minimum) {
    // Written as a negated comparison so that a NaN, for which every ordering comparison is false,
    // is refused too. A plain value < minimum would let it through. The same form is used in the
    // two helpers below.
    if (!(value >= minimum)) {
        refusal.FailAt(path, fmt::format("must be at least {}, got {}", minimum, value));
    }
}

// The value and the bound share one T, so both arguments must have the same type to compile:
// whole-number fields take 100, floats 0.0f and doubles 0.0.
template <typename T>
void AtMost(JsonReader& refusal, std::string_view path, T value, T maximum) {
    if (!(value <= maximum)) {
        refusal.FailAt(path, fmt::format("must be at most {}, got {}", maximum, value));
    }
}

// Strict bound, for values where the limit itself already does harm: a loading time of 0 would be
// a divisor, and an unlock factor of 0 would make later floors free.
template <typename T>
void GreaterThan(JsonReader& refusal, std::string_view path, T value, T bound) {
    if (!(value > bound)) {
        refusal.FailAt(path, fmt::format("must be greater than {}, got {}", bound, value));
    }
}

void NotEmpty(JsonReader& refusal, std::string_view path, const std::string& text) {
    if (text.empty()) {
        refusal.FailAt(path, "must not be empty");
    }
}

// Prices divide by r - 1 and take log(r), both in single precision: a factor too small to
// move r off 1 is as bad as 0.
void PriceGrows(JsonReader& refusal, std::string_view path, float percent) {
    // The same single-precision arithmetic as PriceRatio, so what passes here gives a ratio above
    // 1 there. A percent of 15 gives about 1.15; 0.000001 is positive, yet adding it to 100 is
    // lost in a float, the ratio comes out as 1 and the file is refused.
    const float ratio = (percent + 100.0f) / 100.0f;
    if (!(ratio - 1.0f > 0.0f)) {
        refusal.FailAt(path, fmt::format("must raise the price per level (be greater than 0), "
                                         "got {}",
                                         percent));
    }
}

// Rounds to a whole number with ties going to the even neighbor, under the default floating-point
// rounding mode: 2.5 gives 2, 3.5 gives 4 and 0.5 gives 0. The last case matters to the checks
// that want at least 1 after rounding.
double RoundEven(double value) {
    return std::nearbyint(value);
}

// Levels at which a station gains one more worker.
void CheckWorkerLevels(JsonReader& refusal, const std::string& path,
                       const std::vector<int32_t>& levels, int32_t maxLevel) {
    // An empty list passes: such a station gains no extra workers. Otherwise the levels must rise
    // strictly within 1..maxLevel. With maxLevel 20, {5, 5} is refused at index 1 as a repeat, and
    // {5, 25} at index 1 as out of reach.
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string levelPath = Element(path, i);
        if (i > 0 && levels[i] <= levels[i - 1]) {
            refusal.FailAt(levelPath, fmt::format("must be greater than the level before it ({}), "
                                                  "got {}",
                                                  levels[i - 1], levels[i]));
        }
        AtLeast(refusal, levelPath, levels[i], 1);
        if (levels[i] > maxLevel) {
            refusal.FailAt(levelPath, fmt::format("must be at most maxLevel ({}), got {}", maxLevel,
                                                  levels[i]));
        }
    }
}

// The bonus lookups read the first and last entry and walk the levels in order.
void CheckBonusLevels(JsonReader& refusal, std::string_view group,
                      const std::vector<Configuration::NextBonusLevel>& bonus, int32_t maxLevel) {
    const std::string path = Member(group, "bonus");
    // Returning here leaves a single clear message about the list; the loop below would have
    // nothing to look at.
    if (bonus.empty()) {
        refusal.FailAt(path, "must hold at least one bonus level");
        return;
    }
    for (std::size_t i = 0; i < bonus.size(); ++i) {
        const std::string levelPath = Member(Element(path, i), "level");
        const int32_t level = bonus[i].level;
        // Strictly rising levels also rule out duplicates, so one level cannot have two payments.
        // The first entry has no predecessor and is held only by the lower bound of 2.
        if (i > 0 && level <= bonus[i - 1].level) {
            refusal.FailAt(levelPath, fmt::format("must be greater than the level before it ({}), "
                                                  "got {}",
                                                  bonus[i - 1].level, level));
        }
        // Stations start at level 1 and the level they have never pays.
        AtLeast(refusal, levelPath, level, 2);
        if (level > maxLevel) {
            refusal.FailAt(levelPath,
                           fmt::format("must be at most maxLevel ({}), got {}", maxLevel, level));
        }
        // A bonus of 0 diamonds is allowed, so a level can serve as a milestone without a payment.
        AtLeast(refusal, Member(Element(path, i), "superCash"), bonus[i].superCash, 0);
    }
}

void CheckGeneral(JsonReader& refusal, const Configuration::General& general) {
    NotEmpty(refusal, "general.dataName", general.dataName);
    AtLeast(refusal, "general.startCash", general.startCash, 0.0);
    AtLeast(refusal, "general.startDiamond", general.startDiamond, 0);
    AtLeast(refusal, "general.idleCashRate", general.idleCashRate, 0);
    // The rate is a percentage of the throughput, so 100 pays the idle player the full bottleneck.
    AtMost(refusal, "general.idleCashRate", general.idleCashRate, 100);
    AtLeast(refusal, "general.minOfflineTime", general.minOfflineTime, 0);
    // Equal times are allowed; the window then narrows to a single counted absence length.
    if (general.maxOfflineTime < general.minOfflineTime) {
        refusal.FailAt("general.maxOfflineTime",
                       fmt::format("must be at least minOfflineTime ({}), got {}",
                                   general.minOfflineTime, general.maxOfflineTime));
    }
    AtLeast(refusal, "general.baseInstantCoin", general.baseInstantCoin, 0);
    AtLeast(refusal, "general.instantCoinTime", general.instantCoinTime, 0);
}

void CheckBoost(JsonReader& refusal, const Configuration::Boost& boost) {
    AtLeast(refusal, "boost.boostIncomeDuration", boost.boostIncomeDuration, 1);
    AtLeast(refusal, "boost.boostIncomeEffective", boost.boostIncomeEffective, 1);
    // The time added by one video has to fit under the cap. With a duration of 3600, a cap of 3600
    // passes and 3599 is refused.
    if (boost.boostIncomeMaxDuration < boost.boostIncomeDuration) {
        refusal.FailAt("boost.boostIncomeMaxDuration",
                       fmt::format("must be at least boostIncomeDuration ({}), got {}",
                                   boost.boostIncomeDuration, boost.boostIncomeMaxDuration));
    }
    AtLeast(refusal, "boost.onlineBoostEffective", boost.onlineBoostEffective, 1);
    AtLeast(refusal, "boost.offlineBoostEffective", boost.offlineBoostEffective, 1);
}

// Tests each kitchen value by itself or against one neighbor. Whether the values work together
// over all floors and levels is left to CheckKitchenFloors, which relies on the bounds set here.
void CheckKitchen(JsonReader& refusal, const Configuration::Kitchen& kitchen) {
    AtLeast(refusal, "kitchen.maxLevel", kitchen.maxLevel, 1);
    AtLeast(refusal, "kitchen.maxFloor", kitchen.maxFloor, 1);
    // Bounds the loops over the floors in CheckKitchenFloors and Largest, which would otherwise
    // run as long as the file asks.
    AtMost(refusal, "kitchen.maxFloor", kitchen.maxFloor, kMaxFloorLimit);
    // FloorPrice and CheckBarriers both do an integer division by the step, so 0 must be stopped
    // before either of them runs.
    AtLeast(refusal, "kitchen.barrierStep", kitchen.barrierStep, 1);
    AtLeast(refusal, "kitchen.baseUnlockPrice", kitchen.baseUnlockPrice, 1);
    AtLeast(refusal, "kitchen.baseManagerPrice", kitchen.baseManagerPrice, 0);
    AtLeast(refusal, "kitchen.minSuperCashUnlock", kitchen.minSuperCashUnlock, 0);
    if (kitchen.maxSuperCashUnlock < kitchen.minSuperCashUnlock) {
        refusal.FailAt("kitchen.maxSuperCashUnlock",
                       fmt::format("must be at least minSuperCashUnlock ({}), got {}",
                                   kitchen.minSuperCashUnlock, kitchen.maxSuperCashUnlock));
    }
    GreaterThan(refusal, "kitchen.baseCookingTime", kitchen.baseCookingTime, 0.0f);
    GreaterThan(refusal, "kitchen.baseWalkingSpeed", kitchen.baseWalkingSpeed, 0.0f);
    GreaterThan(refusal, "kitchen.hireManagerFactor", kitchen.hireManagerFactor, 0.0f);
    // A factor below 1 is accepted here although it makes floors cheaper further down.
    // CheckKitchenFloors refuses it if a floor's price drops below 1.
    GreaterThan(refusal, "kitchen.unlockPriceFactor", kitchen.unlockPriceFactor, 0.0f);
    PriceGrows(refusal, "kitchen.upgradePriceFactor", kitchen.upgradePriceFactor);
    // Zero is allowed: upgrades then leave the load unchanged, because the ratio built from it is
    // exactly 1.
    AtLeast(refusal, "kitchen.upgradeBonusFactor", kitchen.upgradeBonusFactor, 0.0f);
    GreaterThan(refusal, "kitchen.unlockBarrierFactor", kitchen.unlockBarrierFactor, 0.0f);
    GreaterThan(refusal, "kitchen.transporterCapacityFactor", kitchen.transporterCapacityFactor,
                0.0f);
    CheckWorkerLevels(refusal, "kitchen.bonusTransporterLevel", kitchen.bonusTransporterLevel,
                      kitchen.maxLevel);
    CheckBonusLevels(refusal, "kitchen", kitchen.bonus, kitchen.maxLevel);
}

void CheckElevator(JsonReader& refusal, const Configuration::Elevator& elevator) {
    AtLeast(refusal, "elevator.maxLevel", elevator.maxLevel, 1);
    AtLeast(refusal, "elevator.baseManagerPrice", elevator.baseManagerPrice, 0);
    AtLeast(refusal, "elevator.baseUpgradePrice", elevator.baseUpgradePrice, 1);
    // This percentage is added to 100, so it may be negative: -50 gives a load of half the base
    // upgrade price. At -100 nothing is left to carry, hence the strict bound.
    GreaterThan(refusal, "elevator.loadFactor", elevator.loadFactor, -100.0f);
    GreaterThan(refusal, "elevator.baseLoadingTime", elevator.baseLoadingTime, 0.0f);
    GreaterThan(refusal, "elevator.baseMovementSpeed", elevator.baseMovementSpeed, 0.0f);
    GreaterThan(refusal, "elevator.hireManagerFactor", elevator.hireManagerFactor, 0.0f);
    PriceGrows(refusal, "elevator.upgradePriceFactor", elevator.upgradePriceFactor);
    AtLeast(refusal, "elevator.movementSpeedFactor", elevator.movementSpeedFactor, 0.0f);
    AtLeast(refusal, "elevator.upgradeLoadBonusFactor", elevator.upgradeLoadBonusFactor, 0.0f);
    CheckBonusLevels(refusal, "elevator", elevator.bonus, elevator.maxLevel);
}

void CheckRestaurant(JsonReader& refusal, const Configuration::Restaurant& restaurant) {
    AtLeast(refusal, "restaurant.maxLevel", restaurant.maxLevel, 1);
    AtLeast(refusal, "restaurant.baseManagerPrice", restaurant.baseManagerPrice, 0);
    AtLeast(refusal, "restaurant.baseUpgradePrice", restaurant.baseUpgradePrice, 1);
    GreaterThan(refusal, "restaurant.baseLoadingTime", restaurant.baseLoadingTime, 0.0f);
    GreaterThan(refusal, "restaurant.baseWalkingSpeed", restaurant.baseWalkingSpeed, 0.0f);
    // Here the percentage is taken directly, not added to 100, so anything at or below 0 would
    // already mean no load.
    GreaterThan(refusal, "restaurant.loadFactor", restaurant.loadFactor, 0.0f);
    GreaterThan(refusal, "restaurant.hireManagerFactor", restaurant.hireManagerFactor, 0.0f);
    PriceGrows(refusal, "restaurant.upgradePriceFactor", restaurant.upgradePriceFactor);
    AtLeast(refusal, "restaurant.upgradeLoadBonusFactor", restaurant.upgradeLoadBonusFactor, 0.0f);
    CheckWorkerLevels(refusal, "restaurant.bonusWaiterLevel", restaurant.bonusWaiterLevel,
                      restaurant.maxLevel);
    CheckBonusLevels(refusal, "restaurant", restaurant.bonus, restaurant.maxLevel);
}

// At least one video has to be allowed, whereas a diamond bonus of 0 and a cooldown of 0 are both
// acceptable.
void CheckFreeCash(JsonReader& refusal, const Configuration::FreeCash& freeCash) {
    AtLeast(refusal, "freeCash.diamondBonus", freeCash.diamondBonus, 0);
    AtLeast(refusal, "freeCash.watchAdLimited", freeCash.watchAdLimited, 1);
    AtLeast(refusal, "freeCash.cooldownPerAds", freeCash.cooldownPerAds, 0);
}

// Barrier k (from 1) stands at k * barrierStep floors and shows while that is below maxFloor.
void CheckBarriers(JsonReader& refusal, const Configuration& configuration) {
    const auto& kitchen = configuration.kitchen;
    const auto& rows = configuration.barrier;
    // Counts the multiples of barrierStep below maxFloor. With maxFloor 30 and a step of 5, 29 / 5
    // gives 5 barriers, at 5, 10, 15, 20 and 25; the multiple at 30 is not below the limit and
    // needs no row.
    const auto needed = static_cast<std::size_t>((kitchen.maxFloor - 1) / kitchen.barrierStep);
    if (rows.size() < needed) {
        refusal.FailAt("barrier", fmt::format("must hold a row for each of the {} barriers below "
                                              "kitchen.maxFloor ({}), got {}",
                                              needed, kitchen.maxFloor, rows.size()));
    }
    // Rows beyond the needed count are allowed but held to the same ranges, so raising maxFloor
    // later does not bring in unchecked ones.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string row = Element("barrier", i);
        // The countdown divides by the build time.
        AtLeast(refusal, Member(row, "unlockDuration"), rows[i].unlockDuration, 1);
        AtLeast(refusal, Member(row, "diamondToUnlock"), rows[i].diamondToUnlock, 0);
        AtLeast(refusal, Member(row, "reduceProcessTime"), rows[i].reduceProcessTime, 1);
    }
}

// Tests the rows one by one, then asks for each station whether a suitable skill can come up at
// all. A rate of 0 is legal for a row as long as every station keeps another skill to draw.
void CheckSkillRates(JsonReader& refusal, const std::vector<Configuration::SkillRate>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string row = Element("skillRate", i);
        AtLeast(refusal, Member(row, "rate"), rows[i].rate, 0);
        NotEmpty(refusal, Member(row, "enableSprite"), rows[i].enableSprite);
        NotEmpty(refusal, Member(row, "disableSprite"), rows[i].disableSprite);
        // Compares only with earlier rows, so a pair is reported once, at the later row, with the
        // index of the one it repeats.
        for (std::size_t before = 0; before < i; ++before) {
            if (rows[before].skill == rows[i].skill) {
                refusal.FailAt(Member(row, "skill"),
                               fmt::format("already has a row at skillRate[{}], got {}", before,
                                           NameOf(kSkillNames, rows[i].skill)));
            }
        }
    }
    // A hire redraws until the skill suits its station, with no limit.
    for (const auto& [locationName, location] : kLocationNames) {
        // Captured by copy under a name of its own: not every compiler lets a lambda capture
        // a structured binding.
        const bool drawable =
            std::any_of(rows.begin(), rows.end(), [station = location](const auto& row) {
                return row.rate > 0 && GameProcess::SkillSuits(station, row.skill);
            });
        if (!drawable) {
            refusal.FailAt("skillRate", fmt::format("must give a positive rate to a skill that "
                                                    "suits the {}",
                                                    locationName));
        }
    }
}

void CheckExperienceRates(JsonReader& refusal,
                          const std::vector<Configuration::ExperienceRate>& rows) {
    // Returns at once, because front() below must not be called on an empty vector.
    if (rows.empty()) {
        refusal.FailAt("experienceRate", "must hold at least one row");
        return;
    }
    // Hires that must not be junior skip the first row.
    if (rows.front().experience != Experience::Junior) {
        refusal.FailAt("experienceRate[0].experience",
                       fmt::format("must be Junior, got {}",
                                   NameOf(kExperienceNames, rows.front().experience)));
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string row = Element("experienceRate", i);
        AtLeast(refusal, Member(row, "rate"), rows[i].rate, 0);
        NotEmpty(refusal, Member(row, "avatar"), rows[i].avatar);
        for (std::size_t before = 0; before < i; ++before) {
            if (rows[before].experience == rows[i].experience) {
                refusal.FailAt(Member(row, "experience"),
                               fmt::format("already has a row at experienceRate[{}], got {}",
                                           before, NameOf(kExperienceNames, rows[i].experience)));
            }
        }
    }
    // Zero rates are allowed for single grades, so the list as a whole needs this separate test to
    // have a grade with a real chance.
    const bool anyRate =
        std::any_of(rows.begin(), rows.end(), [](const auto& row) { return row.rate > 0; });
    if (!anyRate) {
        refusal.FailAt("experienceRate", "must give a positive rate to at least one grade");
    }
}

// A draw walks the rows subtracting rates until nothing is left, so besides every row with a
// positive rate the first row walked wins a draw of 0 whatever its rate. Hires that skip
// juniors start walking at the second experience row.
bool ExperienceDrawable(const std::vector<Configuration::ExperienceRate>& rows,
                        Experience experience) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // With the rows Junior 80, Senior 0 and Expert 20, Senior still counts as drawable: it has
        // index 1, where a hire that skips juniors begins. The same rate of 0 at index 2 would
        // make the grade undrawable.
        if (rows[i].experience == experience && (rows[i].rate > 0 || i <= 1)) {
            return true;
        }
    }
    return false;
}

// Like ExperienceDrawable, but the special case covers only index 0, since no skill draw starts at
// the second row.
bool SkillDrawable(const std::vector<Configuration::SkillRate>& rows, ManagerSkill skill) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].skill == skill && (rows[i].rate > 0 || i == 0)) {
            return true;
        }
    }
    return false;
}

// First validates the rows that are present, then looks for missing ones. Both halves treat grade
// and skill together as the key: the same skill may appear once for each grade.
void CheckSkillEffects(JsonReader& refusal, const Configuration& configuration) {
    const auto& rows = configuration.skillEffective;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string row = Element("skillEffective", i);
        if (rows[i].skill == ManagerSkill::UpgradeCost) {
            // A percentage off the price: 100 or more would make upgrades free or paid out.
            AtLeast(refusal, Member(row, "effective"), rows[i].effective, 1);
            // With 99 percent off a price of 1000, 10 is still charged.
            AtMost(refusal, Member(row, "effective"), rows[i].effective, 99);
        } else {
            // A multiplier on a speed or a load: below 1 the station slows down or stalls.
            AtLeast(refusal, Member(row, "effective"), rows[i].effective, 1);
        }
        AtLeast(refusal, Member(row, "cooldown"), rows[i].cooldown, 0);
        AtLeast(refusal, Member(row, "remaining"), rows[i].remaining, 1);
        for (std::size_t before = 0; before < i; ++before) {
            if (rows[before].skill == rows[i].skill &&
                rows[before].experience == rows[i].experience) {
                refusal.FailAt(row, fmt::format("{} with {} already has a row at "
                                                "skillEffective[{}]",
                                                NameOf(kExperienceNames, rows[i].experience),
                                                NameOf(kSkillNames, rows[i].skill), before));
            }
        }
    }
    // Walks the name tables instead of the file's rows, which is how an absent combination is
    // noticed. Four grades and six skills make up to 24 required rows; combinations that no hire
    // can draw are skipped, so a file need not describe them.
    for (const auto& [experienceName, experience] : kExperienceNames) {
        for (const auto& [skillName, skill] : kSkillNames) {
            if (!ExperienceDrawable(configuration.experienceRate, experience) ||
                !SkillDrawable(configuration.skillRate, skill)) {
                continue;
            }
            const bool present = std::any_of(
                rows.begin(), rows.end(), [grade = experience, skill = skill](const auto& row) {
                    return row.experience == grade && row.skill == skill;
                });
            if (!present) {
                refusal.FailAt("skillEffective",
                               fmt::format("must hold a row for {} with {}, which a hire can draw",
                                           experienceName, skillName));
            }
        }
    }
}

// The rules below mirror the price and load formulas closely enough to catch a file whose far
// floors or top levels overflow, or whose first level moves nothing (a division by zero later).
double FloorPrice(const Configuration::Kitchen& kitchen, int32_t floor) {
    // The floor counts from 0, where both powers are 1 and the price is baseUnlockPrice. The
    // barrier exponent is an integer division, so that factor jumps once per step. With a growth
    // factor of 2, a base of 100, a step of 5 and a barrier factor of 3, floor 7 costs 128 * 100 *
    // 3 = 38400.
    const double growth = std::pow(static_cast<double>(kitchen.unlockPriceFactor), floor);
    const double barriers =
        std::pow(static_cast<double>(kitchen.unlockBarrierFactor), floor / kitchen.barrierStep);
    return RoundEven((growth * kitchen.baseUnlockPrice) * barriers);
}

// Turns a percent per level into a growth ratio, 15 into about 1.15. It is computed in single
// precision and only then widened; PriceGrows has tested the same expression, so the callers'
// divisions by ratio - 1 have a positive divisor.
double PriceRatio(float upgradePriceFactor) {
    return static_cast<double>((upgradePriceFactor + 100.0f) / 100.0f);
}

// Two passes over the floors: the first establishes that each price is finite and at least 1, the
// second builds loads and top-level figures on those prices. Each stops at a bad floor, so one
// wrong factor does not produce a refusal for thousands of floors.
void CheckKitchenFloors(JsonReader& refusal, const Configuration::Kitchen& kitchen) {
    for (int32_t floor = 0; floor < kitchen.maxFloor; ++floor) {
        const double price = FloorPrice(kitchen, floor);
        if (!std::isfinite(price)) {
            refusal.FailAt("kitchen.maxFloor",
                           fmt::format("is too high: the price of floor {} overflows, got {}",
                                       floor, kitchen.maxFloor));
            return;
        }
        if (price < 1.0) {
            refusal.FailAt("kitchen.unlockPriceFactor",
                           fmt::format("leaves floor {} without a price, got {}", floor,
                                       kitchen.unlockPriceFactor));
            return;
        }
    }
    const double capacityFactor = kitchen.transporterCapacityFactor;
    const double priceRatio = PriceRatio(kitchen.upgradePriceFactor);
    const double loadRatio = static_cast<double>((kitchen.upgradeBonusFactor + 100.0f) / 100.0f);
    // The condition also looks at refusals from checks made before this function, in which case
    // the second pass is skipped entirely.
    for (int32_t floor = 0; floor < kitchen.maxFloor && !refusal.Refused(); ++floor) {
        const double price = FloorPrice(kitchen, floor);
        // The factor's effective power is 1 - floor, which offsets price growth further down. With
        // a capacity factor of 2, floor 0 at a price of 100 loads 200, and floor 2 at a price of
        // 400 loads 400 * (2 / 4) = 200.
        const double baseLoad = price * (capacityFactor / std::pow(capacityFactor, floor));
        const double load = RoundEven(baseLoad);
        // The load has to survive rounding, and so does the amount cooked per second in the next
        // branch. A load of 1 with a cooking time of 2 gives 0.5, which rounds to 0 and is
        // refused.
        if (!(load >= 1.0)) {
            refusal.FailAt("kitchen.transporterCapacityFactor",
                           fmt::format("leaves floor {} an empty level-1 load, got {}", floor,
                                       kitchen.transporterCapacityFactor));
        } else if (!(RoundEven(load / kitchen.baseCookingTime) >= 1.0)) {
            refusal.FailAt("kitchen.baseCookingTime",
                           fmt::format("leaves floor {} (a level-1 load of {}) cooking nothing per "
                                       "second, got {}",
                                       floor, load, kitchen.baseCookingTime));
        }
        // Bounds the cost of buying all the levels, using the closed form of a geometric sum
        // without its small subtraction. At a price of 100, a ratio of 1.5 and 3 levels it gives
        // 100 * 3.375 / 0.5 = 675, above the exact 100 + 150 + 225 = 475.
        const double topPrice = price * std::pow(priceRatio, kitchen.maxLevel) / (priceRatio - 1.0);
        // One power fewer than the price has, because level 1 carries the base load without any
        // bonus.
        const double topLoad = baseLoad * std::pow(loadRatio, kitchen.maxLevel - 1);
        if (!std::isfinite(topPrice) || !std::isfinite(topLoad)) {
            refusal.FailAt("kitchen.maxLevel",
                           fmt::format("is too high: prices or loads of floor {} overflow, got {}",
                                       floor, kitchen.maxLevel));
        }
    }
}

// What the elevator cabin and a waiter share: a load derived from the upgrade price that grows
// per level and is loaded at load / loading time per second.
struct CarrierFigures {
    // Prefix for the refusal paths, "elevator" or "restaurant", so one check can report against
    // either group.
    std::string_view group;
    // Only quoted in the message about an empty load. The two stations apply it differently, so
    // each caller works out baseLoad itself.
    float loadFactor = 0.0f;
    // Kept unrounded because the top load multiplies this value, while the level-1 tests round it
    // first.
    double baseLoad = 0.0;  // level-1 load before rounding
    float loadingTime = 0.0f;
    float upgradePriceFactor = 0.0f;
    float upgradeLoadBonusFactor = 0.0f;
    int32_t baseUpgradePrice = 0;
    int32_t maxLevel = 0;
};

// Needs a positive loading time and a price ratio above 1, which CheckElevator and CheckRestaurant
// have established by the time it runs.
void CheckCarrier(JsonReader& refusal, const CarrierFigures& carrier) {
    const double load = RoundEven(carrier.baseLoad);
    if (load < 1.0) {
        refusal.FailAt(Member(carrier.group, "loadFactor"),
                       fmt::format("leaves the level-1 load empty, got {}", carrier.loadFactor));
    }
    // A load of 10 with a loading time of 4 gives 2.5, rounds to 2 and passes; a load of 1 with a
    // time of 2 gives 0.5, rounds to 0 and would load nothing.
    if (!(RoundEven(load / carrier.loadingTime) >= 1.0)) {
        refusal.FailAt(Member(carrier.group, "baseLoadingTime"),
                       fmt::format("leaves a level-1 load of {} loading nothing per second, got {}",
                                   load, carrier.loadingTime));
    }
    // The same two bounds as for a kitchen floor, with the base upgrade price in place of the
    // floor price.
    const double priceRatio = PriceRatio(carrier.upgradePriceFactor);
    const double loadRatio =
        static_cast<double>((carrier.upgradeLoadBonusFactor + 100.0f) / 100.0f);
    const double topPrice =
        carrier.baseUpgradePrice * std::pow(priceRatio, carrier.maxLevel) / (priceRatio - 1.0);
    const double topLoad = carrier.baseLoad * std::pow(loadRatio, carrier.maxLevel - 1);
    if (!std::isfinite(topPrice) || !std::isfinite(topLoad)) {
        refusal.FailAt(
            Member(carrier.group, "maxLevel"),
            fmt::format("is too high: prices or loads overflow, got {}", carrier.maxLevel));
    }
}

void CheckElevatorFigures(JsonReader& refusal, const Configuration::Elevator& elevator) {
    // The percentage comes on top of the full price: a loadFactor of 20 and a base upgrade price
    // of 50 give a level-1 load of 60.
    const float loadRatio = (elevator.loadFactor + 100.0f) / 100.0f;
    CheckCarrier(refusal, CarrierFigures{"elevator", elevator.loadFactor,
                                         loadRatio * static_cast<float>(elevator.baseUpgradePrice),
                                         elevator.baseLoadingTime, elevator.upgradePriceFactor,
                                         elevator.upgradeLoadBonusFactor, elevator.baseUpgradePrice,
                                         elevator.maxLevel});
    // The cabin speed keeps two decimals: a slower one rounds to a standstill.
    const float speed = elevator.baseMovementSpeed +
                        elevator.baseMovementSpeed * (elevator.movementSpeedFactor / 100.0f);
    // Scaling by 100 before rounding tests the two decimals that are kept. With a movement factor
    // of 0, a base speed of 0.004 becomes 0.4 and rounds to 0, which is refused; 0.006 becomes
    // 0.6, rounds to 1 and passes.
    if (RoundEven(static_cast<double>(speed) * 100.0) <= 0.0) {
        refusal.FailAt("elevator.baseMovementSpeed",
                       fmt::format("rounds to a standing cabin at level 1, got {}",
                                   elevator.baseMovementSpeed));
    }
}

void CheckRestaurantFigures(JsonReader& refusal, const Configuration::Restaurant& restaurant) {
    // A plain percentage: a loadFactor of 20 and a base upgrade price of 50 give a level-1 load of
    // 10, where the elevator's reading of the same numbers gives 60.
    const float loadRatio = restaurant.loadFactor / 100.0f;
    CheckCarrier(refusal,
                 CarrierFigures{"restaurant", restaurant.loadFactor,
                                loadRatio * static_cast<float>(restaurant.baseUpgradePrice),
                                restaurant.baseLoadingTime, restaurant.upgradePriceFactor,
                                restaurant.upgradeLoadBonusFactor, restaurant.baseUpgradePrice,
                                restaurant.maxLevel});
}

// The largest price and the largest load the file's stations reach, the first restaurant's.
struct LargestFigures {
    // Covers the upgrade costs of the kitchen floors, the cabin and the waiters. A restaurant's
    // priceScale is tested against it.
    double price = 0.0;
    double load = 0.0;
    // Kept apart from the other prices because managers have a scale of their own.
    double managerPrice = 0.0;
};

// Repeats the formulas of CheckKitchenFloors and CheckCarrier but keeps the maxima instead of
// refusing. A change to one of those formulas has to be made here too, or the scales would be
// tested against the wrong figures.
LargestFigures Largest(const Configuration& configuration) {
    const auto& kitchen = configuration.kitchen;
    const auto& elevator = configuration.elevator;
    const auto& restaurant = configuration.restaurant;
    LargestFigures largest;
    const auto keep = [](double& into, double value) { into = std::max(into, value); };
    const double kitchenRatio = PriceRatio(kitchen.upgradePriceFactor);
    const double kitchenLoadRatio =
        static_cast<double>((kitchen.upgradeBonusFactor + 100.0f) / 100.0f);
    const double capacityFactor = kitchen.transporterCapacityFactor;
    // All floors are visited because the dearest or fullest one need not be the last: an unlock
    // factor below 1 makes prices fall, and the capacity factor can pull loads either way.
    for (int32_t floor = 0; floor < kitchen.maxFloor; ++floor) {
        const double price = FloorPrice(kitchen, floor);
        keep(largest.price,
             price * std::pow(kitchenRatio, kitchen.maxLevel) / (kitchenRatio - 1.0));
        keep(largest.load, price * (capacityFactor / std::pow(capacityFactor, floor)) *
                               std::pow(kitchenLoadRatio, kitchen.maxLevel - 1));
    }
    // Stands in for both carrying stations. The base load is an argument because, as in the figure
    // checks, each of them derives it differently.
    const auto carrier = [&](float priceFactor, float loadBonusFactor, double baseLoad,
                             int32_t basePrice, int32_t maxLevel) {
        const double ratio = PriceRatio(priceFactor);
        const double loadRatio = static_cast<double>((loadBonusFactor + 100.0f) / 100.0f);
        keep(largest.price, basePrice * std::pow(ratio, maxLevel) / (ratio - 1.0));
        keep(largest.load, baseLoad * std::pow(loadRatio, maxLevel - 1));
    };
    carrier(elevator.upgradePriceFactor, elevator.upgradeLoadBonusFactor,
            (elevator.loadFactor + 100.0f) / 100.0f * static_cast<float>(elevator.baseUpgradePrice),
            elevator.baseUpgradePrice, elevator.maxLevel);
    carrier(restaurant.upgradePriceFactor, restaurant.upgradeLoadBonusFactor,
            restaurant.loadFactor / 100.0f * static_cast<float>(restaurant.baseUpgradePrice),
            restaurant.baseUpgradePrice, restaurant.maxLevel);
    // Kitchen managers are hired up to one a floor, the others a few times over.
    for (const auto& [base, factor] :
         {std::pair{kitchen.baseManagerPrice, kitchen.hireManagerFactor},
          std::pair{elevator.baseManagerPrice, elevator.hireManagerFactor},
          std::pair{restaurant.baseManagerPrice, restaurant.hireManagerFactor}}) {
        // The number of floors is the exponent for all three stations. It is the real limit for
        // kitchen managers and serves as a generous one for the other two.
        keep(largest.managerPrice,
             base * std::pow(static_cast<double>(factor), static_cast<double>(kitchen.maxFloor)));
    }
    return largest;
}

// A look names a folder beside the others: no path, nothing hidden.
bool PlainFolderName(const std::string& name) {
    // Spelled-out ASCII ranges keep the answer independent of the locale. Dots and slashes are
    // outside them, so "../x" and ".x" both fail, and so does a leading dash. An empty name
    // passes, meaning the art of the first restaurant, and is tested before front() is called.
    return std::all_of(name.begin(), name.end(),
                       [](char c) {
                           return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                  (c >= '0' && c <= '9') || c == '-' || c == '_';
                       }) &&
           (name.empty() || name.front() != '-');
}

// Tests the product rather than the scale, since the same scale can suit small figures and
// overflow large ones. The path says which scale is blamed, and the last argument names the figure
// in the message.
void ScaleTooHigh(JsonReader& refusal, std::string_view path, double scale, double figure,
                  std::string_view what) {
    if (!std::isfinite(figure * scale)) {
        refusal.FailAt(path, fmt::format("is too high: {} overflow, got {}", what, scale));
    }
}

// A later restaurant plays the same formulas on larger figures: scales below 1 could round a
// price or a load to nothing, which the checks of the file's own figures rule out.
void CheckRestaurants(JsonReader& refusal, const Configuration& configuration) {
    const auto& rows = configuration.restaurants;
    // Both tests of the list's size return early: the code below reads the first row, and it
    // raises the lasting multiplier to the power of the row count.
    if (rows.empty()) {
        refusal.FailAt(kRestaurantsKey, "must hold at least one restaurant");
        return;
    }
    if (rows.size() > kMaxRestaurants) {
        refusal.FailAt(kRestaurantsKey, fmt::format("must hold at most {} restaurants, got {}",
                                                    kMaxRestaurants, rows.size()));
        return;
    }
    AtLeast(refusal, "lastingMultiplier", configuration.lastingMultiplier, 1.0);
    // Assumes every restaurant is finished, the largest multiplier a player can reach. With a
    // multiplier of 1.5 and three restaurants this is 3.375.
    const double lasting =
        std::pow(configuration.lastingMultiplier, static_cast<double>(rows.size()));
    // Computed once before the loop, since the largest figures belong to the file and only the
    // scales change from row to row.
    const LargestFigures largest = Largest(configuration);
    const double firstFloor = FloorPrice(configuration.kitchen, 0);
    for (std::size_t i = 0; i < rows.size() && !refusal.Refused(); ++i) {
        const RestaurantSection& row = rows[i];
        const std::string at = Element(kRestaurantsKey, i);
        NotEmpty(refusal, Member(at, "name"), row.name);
        if (!PlainFolderName(row.look)) {
            refusal.FailAt(Member(at, "look"),
                           fmt::format("must be a folder name (letters, digits, - and _), got "
                                       "\"{}\"",
                                       JsonReader::Printable(row.look)));
        }
        // With scales of at least 1, the minimums already proven for the file's own figures carry
        // over to each restaurant, so only overflow remains to be tested below.
        AtLeast(refusal, Member(at, "priceScale"), row.priceScale, 1.0);
        AtLeast(refusal, Member(at, "outputScale"), row.outputScale, 1.0);
        AtLeast(refusal, Member(at, "managerPriceScale"), row.managerPriceScale, 1.0);
        // Barrier times may shrink as well as grow, so this scale only has to be positive, unlike
        // the three before it.
        GreaterThan(refusal, Member(at, "barrierTimeScale"), row.barrierTimeScale, 0.0);
        // The overflow tests below multiply by these scales, so they run only once the scales
        // themselves have passed.
        if (refusal.Refused()) {
            return;
        }
        ScaleTooHigh(refusal, Member(at, "priceScale"), row.priceScale, largest.price,
                     "the top prices");
        // The lasting multiplier is folded into the scale because the two act on the same loads in
        // play.
        ScaleTooHigh(refusal, Member(at, "outputScale"), row.outputScale * lasting, largest.load,
                     "the top loads with every restaurant finished");
        ScaleTooHigh(refusal, Member(at, "managerPriceScale"), row.managerPriceScale,
                     largest.managerPrice, "the manager prices");
        AtMost(refusal, Member(at, "barrierTimeScale"), row.barrierTimeScale, 1e6);
        // A restaurant opens without a floor: its start cash buys the first one.
        const double scaledFirstFloor = RoundEven(firstFloor * row.priceScale);
        // Infinity would pass the first comparison, which is why finiteness is tested separately.
        // With a first floor of 100 and a priceScale of 2.5, the start cash has to be at least
        // 250.
        if (!(row.startCash >= scaledFirstFloor) || !std::isfinite(row.startCash)) {
            refusal.FailAt(Member(at, "startCash"),
                           fmt::format("must pay for the first floor ({}), got {}",
                                       scaledFirstFloor, row.startCash));
        }
    }
    // The first restaurant is the one a new game starts in, with the general start cash.
    if (!refusal.Refused() && rows.front().startCash != configuration.general.startCash) {
        refusal.FailAt(Member(Element(kRestaurantsKey, 0), "startCash"),
                       fmt::format("must equal general.startCash ({}) or be left out, got {}",
                                   configuration.general.startCash, rows.front().startCash));
    }
}

// A new save owns no floor and earns nothing until it buys one.
void CheckFirstFloor(JsonReader& refusal, const Configuration& configuration) {
    // Floor 0 is the first one, so this price equals baseUnlockPrice. The scaled counterpart for
    // each restaurant of the chain is in CheckRestaurants.
    const double firstFloor = FloorPrice(configuration.kitchen, 0);
    if (configuration.general.startCash < firstFloor) {
        refusal.FailAt("general.startCash",
                       fmt::format("must pay for the first floor ({}), got {}", firstFloor,
                                   configuration.general.startCash));
    }
}

// Each step runs only on fields the steps before it found sound.
void CheckConfiguration(JsonReader& refusal, const Configuration& configuration) {
    // These six checks do not depend on each other, so they run without a stop between them. The
    // first barrier after them protects the divisions and floor loops that follow.
    CheckGeneral(refusal, configuration.general);
    CheckBoost(refusal, configuration.boost);
    CheckKitchen(refusal, configuration.kitchen);
    CheckElevator(refusal, configuration.elevator);
    CheckRestaurant(refusal, configuration.restaurant);
    CheckFreeCash(refusal, configuration.freeCash);
    if (refusal.Refused()) {
        return;
    }
    CheckBarriers(refusal, configuration);
    CheckSkillRates(refusal, configuration.skillRate);
    CheckExperienceRates(refusal, configuration.experienceRate);
    // CheckSkillEffects works out the drawable combinations from both rate lists, so those have to
    // be complete and free of repeats first.
    if (refusal.Refused()) {
        return;
    }
    CheckSkillEffects(refusal, configuration);
    CheckFirstFloor(refusal, configuration);
    CheckKitchenFloors(refusal, configuration.kitchen);
    CheckElevatorFigures(refusal, configuration.elevator);
    CheckRestaurantFigures(refusal, configuration.restaurant);
    // Largest needs finite prices and loads, which the figure checks above have just established.
    if (refusal.Refused()) {
        return;
    }
    CheckRestaurants(refusal, configuration);
}

// Gives the failing exits of both loaders one way to turn a message into a LoadResult.
ConfigurationLoader::LoadResult Failure(std::string reason) {
    return ConfigurationLoader::LoadResult::Refused(std::move(reason));
}

}  // namespace

// Parses, reads and checks in that order, leaving at the first stage that fails. Text that is not
// valid JSON is refused with the parser's own message, before any field is looked at.
ConfigurationLoader::LoadResult ConfigurationLoader::LoadText(std::string_view text) {
    engine::Result<Json> root = JsonReader::Parse(text);
    if (!root) {
        return Failure(std::move(root.error));
    }
    // One reader serves both stages, so the single test after them covers a wrong type as well as
    // a broken rule.
    JsonReader in;
    Configuration configuration = ReadConfiguration(in, *root.value);
    // After a failed read some fields still hold their initial values, and checking those would
    // complain about numbers the file does not contain.
    if (!in.Refused()) {
        CheckConfiguration(in, configuration);
    }
    if (in.Refused()) {
        return Failure(in.Error());
    }
    return {std::move(configuration), {}};
}

// Adds file access around LoadText, with a size limit on what is read. A read failure is passed on
// with its message unchanged.
ConfigurationLoader::LoadResult ConfigurationLoader::LoadFile(const std::filesystem::path& path) {
    engine::Result<std::string> text = JsonReader::ReadFile(path, kMaxFileSize);
    if (!text) {
        return Failure(std::move(text.error));
    }
    LoadResult result = LoadText(*text.value);
    if (!result) {
        // LoadText does not know where its text came from, so the path is put in front of the
        // message here.
        return Failure(fmt::format("{}: {}", path.string(), result.error));
    }
    return result;
}

}  // namespace economy
