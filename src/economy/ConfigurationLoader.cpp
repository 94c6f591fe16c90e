#include "economy/ConfigurationLoader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <set>
#include <system_error>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "economy/GameProcess.h"

namespace economy {
namespace {

using Json = nlohmann::json;

// A balancing file is a few kilobytes; anything this large is not one.
constexpr std::uintmax_t kMaxFileSize = 16u * 1024u * 1024u;
// Every floor is a scene object with its cooks; the checks below also walk every floor once.
constexpr int32_t kMaxFloorLimit = 10000;

constexpr std::array<std::pair<std::string_view, Experience>, 4> kExperienceNames{{
    {"Junior", Experience::Junior},
    {"Senior", Experience::Senior},
    {"Expert", Experience::Expert},
    {"Master", Experience::Master},
}};

constexpr std::array<std::pair<std::string_view, ManagerSkill>, 6> kSkillNames{{
    {"UpgradeCost", ManagerSkill::UpgradeCost},
    {"WalkingSpeed", ManagerSkill::WalkingSpeed},
    {"CookingSpeed", ManagerSkill::CookingSpeed},
    {"LoadingSpeed", ManagerSkill::LoadingSpeed},
    {"MovementSpeed", ManagerSkill::MovementSpeed},
    {"LoadExpansion", ManagerSkill::LoadExpansion},
}};

constexpr std::array<std::pair<std::string_view, Location>, 3> kLocationNames{{
    {"Kitchen", Location::Kitchen},
    {"Elevator", Location::Elevator},
    {"Restaurant", Location::Restaurant},
}};

template <typename Enum, std::size_t N>
std::string_view NameOf(const std::array<std::pair<std::string_view, Enum>, N>& names, Enum value) {
    for (const auto& [name, candidate] : names) {
        if (candidate == value) {
            return name;
        }
    }
    return "?";
}

template <typename Enum, std::size_t N>
std::string NameList(const std::array<std::pair<std::string_view, Enum>, N>& names) {
    std::string list;
    for (const auto& entry : names) {
        list += list.empty() ? "" : ", ";
        list += entry.first;
    }
    return list;
}

std::string Member(std::string_view path, std::string_view name) {
    return path.empty() ? std::string(name) : fmt::format("{}.{}", path, name);
}

std::string Element(std::string_view path, std::size_t index) {
    return fmt::format("{}[{}]", path, index);
}

// Short text of a JSON value for a message. Containers are only named: dumping one from a
// hostile file could be long or deeply nested.
std::string Describe(const Json& value) {
    if (value.is_object()) {
        return "an object";
    }
    if (value.is_array()) {
        return fmt::format("an array of {}", value.size());
    }
    std::string text = value.dump();
    constexpr std::size_t kLongest = 40;
    if (text.size() > kLongest) {
        text = text.substr(0, kLongest - 3) + "...";
    }
    return text;
}

// Keeps the first fault only: once refused, every later read and check does nothing, so the
// steps below read as plain lists of fields.
class Refusal {
public:
    bool Refused() const { return !reason_.empty(); }
    const std::string& Reason() const { return reason_; }

    void Refuse(std::string_view path, std::string_view text) {
        if (!Refused()) {
            reason_ = fmt::format("{}: {}", path, text);
        }
    }

private:
    std::string reason_;
};

// ---------------------------------------------------------------------------------------------
// Reading: JSON types and ranges of single values.

void ReadValue(const Json& value, const std::string& path, Refusal& refusal, int32_t& out) {
    constexpr auto kLowest = std::numeric_limits<int32_t>::min();
    constexpr auto kHighest = std::numeric_limits<int32_t>::max();
    if (!value.is_number_integer()) {
        refusal.Refuse(path, fmt::format("must be a whole number, got {}", Describe(value)));
    } else if (value.is_number_unsigned() ? value.get<uint64_t>() > uint64_t{kHighest}
                                          : value.get<int64_t>() < kLowest) {
        refusal.Refuse(path, fmt::format("must fit in 32 bits, got {}", Describe(value)));
    } else {
        out = value.get<int32_t>();
    }
}

void ReadValue(const Json& value, const std::string& path, Refusal& refusal, float& out) {
    if (!value.is_number()) {
        refusal.Refuse(path, fmt::format("must be a number, got {}", Describe(value)));
    } else if (std::abs(value.get<double>()) > std::numeric_limits<float>::max()) {
        refusal.Refuse(path, fmt::format("must fit in single precision, got {}", Describe(value)));
    } else {
        out = static_cast<float>(value.get<double>());
    }
}

// The parser already refuses numbers beyond a double, so any number it hands over is finite.
void ReadValue(const Json& value, const std::string& path, Refusal& refusal, double& out) {
    if (!value.is_number()) {
        refusal.Refuse(path, fmt::format("must be a number, got {}", Describe(value)));
    } else {
        out = value.get<double>();
    }
}

void ReadValue(const Json& value, const std::string& path, Refusal& refusal, std::string& out) {
    if (!value.is_string()) {
        refusal.Refuse(path, fmt::format("must be a text, got {}", Describe(value)));
    } else {
        out = value.get<std::string>();
    }
}

void ReadValue(const Json& value, const std::string& path, Refusal& refusal, engine::Color& out) {
    const auto isChannel = [](const Json& channel) {
        return channel.is_number() && channel.get<double>() >= 0.0 && channel.get<double>() <= 1.0;
    };
    if (!value.is_array() || value.size() != 4 ||
        !std::all_of(value.begin(), value.end(), isChannel)) {
        refusal.Refuse(path, fmt::format("must be [r, g, b, a] with four numbers in 0..1, got {}",
                                         value.is_array() ? value.dump() : Describe(value)));
        return;
    }
    out = engine::Color{value[0].get<float>(), value[1].get<float>(), value[2].get<float>(),
                        value[3].get<float>()};
}

template <typename Enum, std::size_t N>
void ReadName(const Json& value, const std::string& path, Refusal& refusal,
              const std::array<std::pair<std::string_view, Enum>, N>& names, Enum& out) {
    if (value.is_string()) {
        for (const auto& [name, candidate] : names) {
            if (value.get_ref<const std::string&>() == name) {
                out = candidate;
                return;
            }
        }
    }
    refusal.Refuse(path,
                   fmt::format("must be one of {}, got {}", NameList(names), Describe(value)));
}

void ReadValue(const Json& value, const std::string& path, Refusal& refusal, Experience& out) {
    ReadName(value, path, refusal, kExperienceNames, out);
}

void ReadValue(const Json& value, const std::string& path, Refusal& refusal, ManagerSkill& out) {
    ReadName(value, path, refusal, kSkillNames, out);
}

void ReadValue(const Json& value, const std::string& path, Refusal& refusal,
               std::vector<int32_t>& out) {
    if (!value.is_array()) {
        refusal.Refuse(path, fmt::format("must be an array, got {}", Describe(value)));
        return;
    }
    out.assign(value.size(), 0);
    for (std::size_t i = 0; i < value.size() && !refusal.Refused(); ++i) {
        ReadValue(value[i], Element(path, i), refusal, out[i]);
    }
}

// Reads the fields of one JSON object, each under its own path. A field that is absent is
// refused as missing; fields nobody asks for are ignored.
class ObjectReader {
public:
    ObjectReader(const Json& object, std::string path, Refusal& refusal)
        : object_(&object), path_(std::move(path)), refusal_(refusal) {
        if (!object.is_object()) {
            refusal_.Refuse(path_.empty() ? "balance file" : path_,
                            fmt::format("must be an object, got {}", Describe(object)));
        }
    }

    template <typename T>
    void Read(std::string_view name, T& out) {
        if (const Json* value = Find(name)) {
            ReadValue(*value, Member(path_, name), refusal_, out);
        }
    }

    template <typename Group, typename ReadFields>
    void ReadGroup(std::string_view name, Group& out, ReadFields readGroup) {
        if (const Json* value = Find(name)) {
            ObjectReader group(*value, Member(path_, name), refusal_);
            readGroup(group, out);
        }
    }

    template <typename Row, typename ReadFields>
    void ReadRows(std::string_view name, std::vector<Row>& out, ReadFields readRow) {
        const Json* value = Find(name);
        if (value == nullptr) {
            return;
        }
        const std::string path = Member(path_, name);
        if (!value->is_array()) {
            refusal_.Refuse(path, fmt::format("must be an array, got {}", Describe(*value)));
            return;
        }
        out.assign(value->size(), Row{});
        for (std::size_t i = 0; i < value->size() && !refusal_.Refused(); ++i) {
            ObjectReader row((*value)[i], Element(path, i), refusal_);
            readRow(row, out[i]);
        }
    }

private:
    const Json* Find(std::string_view name) {
        if (refusal_.Refused()) {
            return nullptr;
        }
        const auto found = object_->find(name);
        if (found == object_->end()) {
            refusal_.Refuse(Member(path_, name), "missing");
            return nullptr;
        }
        return &*found;
    }

    const Json* object_;
    std::string path_;
    Refusal& refusal_;
};

void ReadGeneral(ObjectReader& in, Configuration::General& out) {
    in.Read("dataName", out.dataName);
    in.Read("startCash", out.startCash);
    in.Read("startDiamond", out.startDiamond);
    in.Read("idleCashRate", out.idleCashRate);
    in.Read("minOfflineTime", out.minOfflineTime);
    in.Read("maxOfflineTime", out.maxOfflineTime);
    in.Read("baseInstantCoin", out.baseInstantCoin);
    in.Read("instantCoinTime", out.instantCoinTime);
}

void ReadBoost(ObjectReader& in, Configuration::Boost& out) {
    in.Read("boostIncomeDuration", out.boostIncomeDuration);
    in.Read("boostIncomeEffective", out.boostIncomeEffective);
    in.Read("boostIncomeMaxDuration", out.boostIncomeMaxDuration);
    in.Read("onlineBoostEffective", out.onlineBoostEffective);
    in.Read("offlineBoostEffective", out.offlineBoostEffective);
}

void ReadBonusLevel(ObjectReader& in, Configuration::NextBonusLevel& out) {
    in.Read("level", out.level);
    in.Read("superCash", out.superCash);
}

void ReadKitchen(ObjectReader& in, Configuration::Kitchen& out) {
    in.Read("maxLevel", out.maxLevel);
    in.Read("maxFloor", out.maxFloor);
    in.Read("barrierStep", out.barrierStep);
    in.Read("baseUnlockPrice", out.baseUnlockPrice);
    in.Read("baseManagerPrice", out.baseManagerPrice);
    in.Read("minSuperCashUnlock", out.minSuperCashUnlock);
    in.Read("maxSuperCashUnlock", out.maxSuperCashUnlock);
    in.Read("baseCookingTime", out.baseCookingTime);
    in.Read("baseWalkingSpeed", out.baseWalkingSpeed);
    in.Read("hireManagerFactor", out.hireManagerFactor);
    in.Read("unlockPriceFactor", out.unlockPriceFactor);
    in.Read("upgradePriceFactor", out.upgradePriceFactor);
    in.Read("upgradeBonusFactor", out.upgradeBonusFactor);
    in.Read("unlockBarrierFactor", out.unlockBarrierFactor);
    in.Read("transporterCapacityFactor", out.transporterCapacityFactor);
    in.Read("bonusTransporterLevel", out.bonusTransporterLevel);
    in.ReadRows("bonus", out.bonus, ReadBonusLevel);
}

void ReadElevator(ObjectReader& in, Configuration::Elevator& out) {
    in.Read("maxLevel", out.maxLevel);
    in.Read("baseManagerPrice", out.baseManagerPrice);
    in.Read("baseUpgradePrice", out.baseUpgradePrice);
    in.Read("loadFactor", out.loadFactor);
    in.Read("baseLoadingTime", out.baseLoadingTime);
    in.Read("baseMovementSpeed", out.baseMovementSpeed);
    in.Read("hireManagerFactor", out.hireManagerFactor);
    in.Read("upgradePriceFactor", out.upgradePriceFactor);
    in.Read("movementSpeedFactor", out.movementSpeedFactor);
    in.Read("upgradeLoadBonusFactor", out.upgradeLoadBonusFactor);
    in.ReadRows("bonus", out.bonus, ReadBonusLevel);
}

void ReadRestaurant(ObjectReader& in, Configuration::Restaurant& out) {
    in.Read("maxLevel", out.maxLevel);
    in.Read("baseManagerPrice", out.baseManagerPrice);
    in.Read("baseUpgradePrice", out.baseUpgradePrice);
    in.Read("baseLoadingTime", out.baseLoadingTime);
    in.Read("baseWalkingSpeed", out.baseWalkingSpeed);
    in.Read("loadFactor", out.loadFactor);
    in.Read("hireManagerFactor", out.hireManagerFactor);
    in.Read("upgradePriceFactor", out.upgradePriceFactor);
    in.Read("upgradeLoadBonusFactor", out.upgradeLoadBonusFactor);
    in.Read("bonusWaiterLevel", out.bonusWaiterLevel);
    in.ReadRows("bonus", out.bonus, ReadBonusLevel);
}

void ReadFreeCash(ObjectReader& in, Configuration::FreeCash& out) {
    in.Read("diamondBonus", out.diamondBonus);
    in.Read("watchAdLimited", out.watchAdLimited);
    in.Read("cooldownPerAds", out.cooldownPerAds);
}

void ReadBarrier(ObjectReader& in, Configuration::Barrier& out) {
    in.Read("unlockDuration", out.unlockDuration);
    in.Read("diamondToUnlock", out.diamondToUnlock);
    in.Read("reduceProcessTime", out.reduceProcessTime);
}

void ReadSkillRate(ObjectReader& in, Configuration::SkillRate& out) {
    in.Read("rate", out.rate);
    in.Read("skill", out.skill);
    in.Read("enableSprite", out.enableSprite);
    in.Read("disableSprite", out.disableSprite);
}

void ReadExperienceRate(ObjectReader& in, Configuration::ExperienceRate& out) {
    in.Read("rate", out.rate);
    in.Read("avatar", out.avatar);
    in.Read("textColor", out.textColor);
    in.Read("borderColor", out.borderColor);
    in.Read("experience", out.experience);
}

void ReadSkillEffective(ObjectReader& in, Configuration::SkillEffective& out) {
    in.Read("effective", out.effective);
    in.Read("cooldown", out.cooldown);
    in.Read("remaining", out.remaining);
    in.Read("skill", out.skill);
    in.Read("experience", out.experience);
}

Configuration ReadConfiguration(const Json& root, Refusal& refusal) {
    Configuration configuration;
    ObjectReader in(root, "", refusal);
    in.ReadGroup("general", configuration.general, ReadGeneral);
    in.ReadGroup("boost", configuration.boost, ReadBoost);
    in.ReadGroup("kitchen", configuration.kitchen, ReadKitchen);
    in.ReadGroup("elevator", configuration.elevator, ReadElevator);
    in.ReadGroup("restaurant", configuration.restaurant, ReadRestaurant);
    in.ReadGroup("freeCash", configuration.freeCash, ReadFreeCash);
    in.ReadRows("barrier", configuration.barrier, ReadBarrier);
    in.ReadRows("skillRate", configuration.skillRate, ReadSkillRate);
    in.ReadRows("experienceRate", configuration.experienceRate, ReadExperienceRate);
    in.ReadRows("skillEffective", configuration.skillEffective, ReadSkillEffective);
    return configuration;
}

// ---------------------------------------------------------------------------------------------
// Checking: the invariants the formulas rely on, and what keeps their results finite.

template <typename T>
void AtLeast(Refusal& refusal, std::string_view path, T value, T minimum) {
    if (!(value >= minimum)) {
        refusal.Refuse(path, fmt::format("must be at least {}, got {}", minimum, value));
    }
}

template <typename T>
void AtMost(Refusal& refusal, std::string_view path, T value, T maximum) {
    if (!(value <= maximum)) {
        refusal.Refuse(path, fmt::format("must be at most {}, got {}", maximum, value));
    }
}

template <typename T>
void GreaterThan(Refusal& refusal, std::string_view path, T value, T bound) {
    if (!(value > bound)) {
        refusal.Refuse(path, fmt::format("must be greater than {}, got {}", bound, value));
    }
}

void NotEmpty(Refusal& refusal, std::string_view path, const std::string& text) {
    if (text.empty()) {
        refusal.Refuse(path, "must not be empty");
    }
}

// Prices divide by r - 1 and take log(r), both in single precision: a factor too small to
// move r off 1 is as bad as 0.
void PriceGrows(Refusal& refusal, std::string_view path, float percent) {
    const float ratio = (percent + 100.0f) / 100.0f;
    if (!(ratio - 1.0f > 0.0f)) {
        refusal.Refuse(path, fmt::format("must raise the price per level (be greater than 0), "
                                         "got {}",
                                         percent));
    }
}

double RoundEven(double value) {
    return std::nearbyint(value);
}

// Levels at which a station gains one more worker.
void CheckWorkerLevels(Refusal& refusal, const std::string& path,
                       const std::vector<int32_t>& levels, int32_t maxLevel) {
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const std::string levelPath = Element(path, i);
        if (i > 0 && levels[i] <= levels[i - 1]) {
            refusal.Refuse(levelPath, fmt::format("must be greater than the level before it ({}), "
                                                  "got {}",
                                                  levels[i - 1], levels[i]));
        }
        AtLeast(refusal, levelPath, levels[i], 1);
        if (levels[i] > maxLevel) {
            refusal.Refuse(levelPath, fmt::format("must be at most maxLevel ({}), got {}", maxLevel,
                                                  levels[i]));
        }
    }
}

// The bonus lookups read the first and last entry and walk the levels in order.
void CheckBonusLevels(Refusal& refusal, std::string_view group,
                      const std::vector<Configuration::NextBonusLevel>& bonus, int32_t maxLevel) {
    const std::string path = Member(group, "bonus");
    if (bonus.empty()) {
        refusal.Refuse(path, "must hold at least one bonus level");
        return;
    }
    for (std::size_t i = 0; i < bonus.size(); ++i) {
        const std::string levelPath = Member(Element(path, i), "level");
        const int32_t level = bonus[i].level;
        if (i > 0 && level <= bonus[i - 1].level) {
            refusal.Refuse(levelPath, fmt::format("must be greater than the level before it ({}), "
                                                  "got {}",
                                                  bonus[i - 1].level, level));
        }
        // Stations start at level 1 and the level they have never pays.
        AtLeast(refusal, levelPath, level, 2);
        if (level > maxLevel) {
            refusal.Refuse(levelPath,
                           fmt::format("must be at most maxLevel ({}), got {}", maxLevel, level));
        }
        AtLeast(refusal, Member(Element(path, i), "superCash"), bonus[i].superCash, 0);
    }
}

void CheckGeneral(Refusal& refusal, const Configuration::General& general) {
    NotEmpty(refusal, "general.dataName", general.dataName);
    AtLeast(refusal, "general.startCash", general.startCash, 0.0);
    AtLeast(refusal, "general.startDiamond", general.startDiamond, 0);
    AtLeast(refusal, "general.idleCashRate", general.idleCashRate, 0);
    AtMost(refusal, "general.idleCashRate", general.idleCashRate, 100);
    AtLeast(refusal, "general.minOfflineTime", general.minOfflineTime, 0);
    if (general.maxOfflineTime < general.minOfflineTime) {
        refusal.Refuse("general.maxOfflineTime",
                       fmt::format("must be at least minOfflineTime ({}), got {}",
                                   general.minOfflineTime, general.maxOfflineTime));
    }
    AtLeast(refusal, "general.baseInstantCoin", general.baseInstantCoin, 0);
    AtLeast(refusal, "general.instantCoinTime", general.instantCoinTime, 0);
}

void CheckBoost(Refusal& refusal, const Configuration::Boost& boost) {
    AtLeast(refusal, "boost.boostIncomeDuration", boost.boostIncomeDuration, 1);
    AtLeast(refusal, "boost.boostIncomeEffective", boost.boostIncomeEffective, 1);
    if (boost.boostIncomeMaxDuration < boost.boostIncomeDuration) {
        refusal.Refuse("boost.boostIncomeMaxDuration",
                       fmt::format("must be at least boostIncomeDuration ({}), got {}",
                                   boost.boostIncomeDuration, boost.boostIncomeMaxDuration));
    }
    AtLeast(refusal, "boost.onlineBoostEffective", boost.onlineBoostEffective, 1);
    AtLeast(refusal, "boost.offlineBoostEffective", boost.offlineBoostEffective, 1);
}

void CheckKitchen(Refusal& refusal, const Configuration::Kitchen& kitchen) {
    AtLeast(refusal, "kitchen.maxLevel", kitchen.maxLevel, 1);
    AtLeast(refusal, "kitchen.maxFloor", kitchen.maxFloor, 1);
    AtMost(refusal, "kitchen.maxFloor", kitchen.maxFloor, kMaxFloorLimit);
    AtLeast(refusal, "kitchen.barrierStep", kitchen.barrierStep, 1);
    AtLeast(refusal, "kitchen.baseUnlockPrice", kitchen.baseUnlockPrice, 1);
    AtLeast(refusal, "kitchen.baseManagerPrice", kitchen.baseManagerPrice, 0);
    AtLeast(refusal, "kitchen.minSuperCashUnlock", kitchen.minSuperCashUnlock, 0);
    if (kitchen.maxSuperCashUnlock < kitchen.minSuperCashUnlock) {
        refusal.Refuse("kitchen.maxSuperCashUnlock",
                       fmt::format("must be at least minSuperCashUnlock ({}), got {}",
                                   kitchen.minSuperCashUnlock, kitchen.maxSuperCashUnlock));
    }
    GreaterThan(refusal, "kitchen.baseCookingTime", kitchen.baseCookingTime, 0.0f);
    GreaterThan(refusal, "kitchen.baseWalkingSpeed", kitchen.baseWalkingSpeed, 0.0f);
    GreaterThan(refusal, "kitchen.hireManagerFactor", kitchen.hireManagerFactor, 0.0f);
    GreaterThan(refusal, "kitchen.unlockPriceFactor", kitchen.unlockPriceFactor, 0.0f);
    PriceGrows(refusal, "kitchen.upgradePriceFactor", kitchen.upgradePriceFactor);
    AtLeast(refusal, "kitchen.upgradeBonusFactor", kitchen.upgradeBonusFactor, 0.0f);
    GreaterThan(refusal, "kitchen.unlockBarrierFactor", kitchen.unlockBarrierFactor, 0.0f);
    GreaterThan(refusal, "kitchen.transporterCapacityFactor", kitchen.transporterCapacityFactor,
                0.0f);
    CheckWorkerLevels(refusal, "kitchen.bonusTransporterLevel", kitchen.bonusTransporterLevel,
                      kitchen.maxLevel);
    CheckBonusLevels(refusal, "kitchen", kitchen.bonus, kitchen.maxLevel);
}

void CheckElevator(Refusal& refusal, const Configuration::Elevator& elevator) {
    AtLeast(refusal, "elevator.maxLevel", elevator.maxLevel, 1);
    AtLeast(refusal, "elevator.baseManagerPrice", elevator.baseManagerPrice, 0);
    AtLeast(refusal, "elevator.baseUpgradePrice", elevator.baseUpgradePrice, 1);
    GreaterThan(refusal, "elevator.loadFactor", elevator.loadFactor, -100.0f);
    GreaterThan(refusal, "elevator.baseLoadingTime", elevator.baseLoadingTime, 0.0f);
    GreaterThan(refusal, "elevator.baseMovementSpeed", elevator.baseMovementSpeed, 0.0f);
    GreaterThan(refusal, "elevator.hireManagerFactor", elevator.hireManagerFactor, 0.0f);
    PriceGrows(refusal, "elevator.upgradePriceFactor", elevator.upgradePriceFactor);
    AtLeast(refusal, "elevator.movementSpeedFactor", elevator.movementSpeedFactor, 0.0f);
    AtLeast(refusal, "elevator.upgradeLoadBonusFactor", elevator.upgradeLoadBonusFactor, 0.0f);
    CheckBonusLevels(refusal, "elevator", elevator.bonus, elevator.maxLevel);
}

void CheckRestaurant(Refusal& refusal, const Configuration::Restaurant& restaurant) {
    AtLeast(refusal, "restaurant.maxLevel", restaurant.maxLevel, 1);
    AtLeast(refusal, "restaurant.baseManagerPrice", restaurant.baseManagerPrice, 0);
    AtLeast(refusal, "restaurant.baseUpgradePrice", restaurant.baseUpgradePrice, 1);
    GreaterThan(refusal, "restaurant.baseLoadingTime", restaurant.baseLoadingTime, 0.0f);
    GreaterThan(refusal, "restaurant.baseWalkingSpeed", restaurant.baseWalkingSpeed, 0.0f);
    GreaterThan(refusal, "restaurant.loadFactor", restaurant.loadFactor, 0.0f);
    GreaterThan(refusal, "restaurant.hireManagerFactor", restaurant.hireManagerFactor, 0.0f);
    PriceGrows(refusal, "restaurant.upgradePriceFactor", restaurant.upgradePriceFactor);
    AtLeast(refusal, "restaurant.upgradeLoadBonusFactor", restaurant.upgradeLoadBonusFactor, 0.0f);
    CheckWorkerLevels(refusal, "restaurant.bonusWaiterLevel", restaurant.bonusWaiterLevel,
                      restaurant.maxLevel);
    CheckBonusLevels(refusal, "restaurant", restaurant.bonus, restaurant.maxLevel);
}

void CheckFreeCash(Refusal& refusal, const Configuration::FreeCash& freeCash) {
    AtLeast(refusal, "freeCash.diamondBonus", freeCash.diamondBonus, 0);
    AtLeast(refusal, "freeCash.watchAdLimited", freeCash.watchAdLimited, 1);
    AtLeast(refusal, "freeCash.cooldownPerAds", freeCash.cooldownPerAds, 0);
}

// Barrier k (from 1) stands at k * barrierStep floors and shows while that is below maxFloor.
void CheckBarriers(Refusal& refusal, const Configuration& configuration) {
    const auto& kitchen = configuration.kitchen;
    const auto& rows = configuration.barrier;
    const auto needed = static_cast<std::size_t>((kitchen.maxFloor - 1) / kitchen.barrierStep);
    if (rows.size() < needed) {
        refusal.Refuse("barrier", fmt::format("must hold a row for each of the {} barriers below "
                                              "kitchen.maxFloor ({}), got {}",
                                              needed, kitchen.maxFloor, rows.size()));
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string row = Element("barrier", i);
        // The countdown divides by the build time.
        AtLeast(refusal, Member(row, "unlockDuration"), rows[i].unlockDuration, 1);
        AtLeast(refusal, Member(row, "diamondToUnlock"), rows[i].diamondToUnlock, 0);
        AtLeast(refusal, Member(row, "reduceProcessTime"), rows[i].reduceProcessTime, 1);
    }
}

void CheckSkillRates(Refusal& refusal, const std::vector<Configuration::SkillRate>& rows) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string row = Element("skillRate", i);
        AtLeast(refusal, Member(row, "rate"), rows[i].rate, 0);
        NotEmpty(refusal, Member(row, "enableSprite"), rows[i].enableSprite);
        NotEmpty(refusal, Member(row, "disableSprite"), rows[i].disableSprite);
        for (std::size_t before = 0; before < i; ++before) {
            if (rows[before].skill == rows[i].skill) {
                refusal.Refuse(Member(row, "skill"),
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
            refusal.Refuse("skillRate", fmt::format("must give a positive rate to a skill that "
                                                    "suits the {}",
                                                    locationName));
        }
    }
}

void CheckExperienceRates(Refusal& refusal,
                          const std::vector<Configuration::ExperienceRate>& rows) {
    if (rows.empty()) {
        refusal.Refuse("experienceRate", "must hold at least one row");
        return;
    }
    // Hires that must not be junior skip the first row.
    if (rows.front().experience != Experience::Junior) {
        refusal.Refuse("experienceRate[0].experience",
                       fmt::format("must be Junior, got {}",
                                   NameOf(kExperienceNames, rows.front().experience)));
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string row = Element("experienceRate", i);
        AtLeast(refusal, Member(row, "rate"), rows[i].rate, 0);
        NotEmpty(refusal, Member(row, "avatar"), rows[i].avatar);
        for (std::size_t before = 0; before < i; ++before) {
            if (rows[before].experience == rows[i].experience) {
                refusal.Refuse(Member(row, "experience"),
                               fmt::format("already has a row at experienceRate[{}], got {}",
                                           before, NameOf(kExperienceNames, rows[i].experience)));
            }
        }
    }
    const bool anyRate =
        std::any_of(rows.begin(), rows.end(), [](const auto& row) { return row.rate > 0; });
    if (!anyRate) {
        refusal.Refuse("experienceRate", "must give a positive rate to at least one grade");
    }
}

// A draw walks the rows subtracting rates until nothing is left, so besides every row with a
// positive rate the first row walked wins a draw of 0 whatever its rate. Hires that skip
// juniors start walking at the second experience row.
bool ExperienceDrawable(const std::vector<Configuration::ExperienceRate>& rows,
                        Experience experience) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].experience == experience && (rows[i].rate > 0 || i <= 1)) {
            return true;
        }
    }
    return false;
}

bool SkillDrawable(const std::vector<Configuration::SkillRate>& rows, ManagerSkill skill) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (rows[i].skill == skill && (rows[i].rate > 0 || i == 0)) {
            return true;
        }
    }
    return false;
}

void CheckSkillEffects(Refusal& refusal, const Configuration& configuration) {
    const auto& rows = configuration.skillEffective;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string row = Element("skillEffective", i);
        if (rows[i].skill == ManagerSkill::UpgradeCost) {
            // A percentage off the price: 100 or more would make upgrades free or paid out.
            AtLeast(refusal, Member(row, "effective"), rows[i].effective, 1);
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
                refusal.Refuse(row, fmt::format("{} with {} already has a row at "
                                                "skillEffective[{}]",
                                                NameOf(kExperienceNames, rows[i].experience),
                                                NameOf(kSkillNames, rows[i].skill), before));
            }
        }
    }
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
                refusal.Refuse("skillEffective",
                               fmt::format("must hold a row for {} with {}, which a hire can draw",
                                           experienceName, skillName));
            }
        }
    }
}

// The rules below mirror the price and load formulas closely enough to catch a file whose far
// floors or top levels overflow, or whose first level moves nothing (a division by zero later).
double FloorPrice(const Configuration::Kitchen& kitchen, int32_t floor) {
    const double growth = std::pow(static_cast<double>(kitchen.unlockPriceFactor), floor);
    const double barriers =
        std::pow(static_cast<double>(kitchen.unlockBarrierFactor), floor / kitchen.barrierStep);
    return RoundEven((growth * kitchen.baseUnlockPrice) * barriers);
}

double PriceRatio(float upgradePriceFactor) {
    return static_cast<double>((upgradePriceFactor + 100.0f) / 100.0f);
}

void CheckKitchenFloors(Refusal& refusal, const Configuration::Kitchen& kitchen) {
    for (int32_t floor = 0; floor < kitchen.maxFloor; ++floor) {
        const double price = FloorPrice(kitchen, floor);
        if (!std::isfinite(price)) {
            refusal.Refuse("kitchen.maxFloor",
                           fmt::format("is too high: the price of floor {} overflows, got {}",
                                       floor, kitchen.maxFloor));
            return;
        }
        if (price < 1.0) {
            refusal.Refuse("kitchen.unlockPriceFactor",
                           fmt::format("leaves floor {} without a price, got {}", floor,
                                       kitchen.unlockPriceFactor));
            return;
        }
    }
    const double capacityFactor = kitchen.transporterCapacityFactor;
    const double priceRatio = PriceRatio(kitchen.upgradePriceFactor);
    const double loadRatio = static_cast<double>((kitchen.upgradeBonusFactor + 100.0f) / 100.0f);
    for (int32_t floor = 0; floor < kitchen.maxFloor && !refusal.Refused(); ++floor) {
        const double price = FloorPrice(kitchen, floor);
        const double baseLoad = price * (capacityFactor / std::pow(capacityFactor, floor));
        const double load = RoundEven(baseLoad);
        if (!(load >= 1.0)) {
            refusal.Refuse("kitchen.transporterCapacityFactor",
                           fmt::format("leaves floor {} an empty level-1 load, got {}", floor,
                                       kitchen.transporterCapacityFactor));
        } else if (!(RoundEven(load / kitchen.baseCookingTime) >= 1.0)) {
            refusal.Refuse("kitchen.baseCookingTime",
                           fmt::format("leaves floor {} (a level-1 load of {}) cooking nothing per "
                                       "second, got {}",
                                       floor, load, kitchen.baseCookingTime));
        }
        const double topPrice = price * std::pow(priceRatio, kitchen.maxLevel) / (priceRatio - 1.0);
        const double topLoad = baseLoad * std::pow(loadRatio, kitchen.maxLevel - 1);
        if (!std::isfinite(topPrice) || !std::isfinite(topLoad)) {
            refusal.Refuse("kitchen.maxLevel",
                           fmt::format("is too high: prices or loads of floor {} overflow, got {}",
                                       floor, kitchen.maxLevel));
        }
    }
}

// What the elevator cabin and a waiter share: a load derived from the upgrade price that grows
// per level and is loaded at load / loading time per second.
struct CarrierFigures {
    std::string_view group;
    float loadFactor = 0.0f;
    double baseLoad = 0.0;  // level-1 load before rounding
    float loadingTime = 0.0f;
    float upgradePriceFactor = 0.0f;
    float upgradeLoadBonusFactor = 0.0f;
    int32_t baseUpgradePrice = 0;
    int32_t maxLevel = 0;
};

void CheckCarrier(Refusal& refusal, const CarrierFigures& carrier) {
    const double load = RoundEven(carrier.baseLoad);
    if (load < 1.0) {
        refusal.Refuse(Member(carrier.group, "loadFactor"),
                       fmt::format("leaves the level-1 load empty, got {}", carrier.loadFactor));
    }
    if (!(RoundEven(load / carrier.loadingTime) >= 1.0)) {
        refusal.Refuse(Member(carrier.group, "baseLoadingTime"),
                       fmt::format("leaves a level-1 load of {} loading nothing per second, got {}",
                                   load, carrier.loadingTime));
    }
    const double priceRatio = PriceRatio(carrier.upgradePriceFactor);
    const double loadRatio =
        static_cast<double>((carrier.upgradeLoadBonusFactor + 100.0f) / 100.0f);
    const double topPrice =
        carrier.baseUpgradePrice * std::pow(priceRatio, carrier.maxLevel) / (priceRatio - 1.0);
    const double topLoad = carrier.baseLoad * std::pow(loadRatio, carrier.maxLevel - 1);
    if (!std::isfinite(topPrice) || !std::isfinite(topLoad)) {
        refusal.Refuse(
            Member(carrier.group, "maxLevel"),
            fmt::format("is too high: prices or loads overflow, got {}", carrier.maxLevel));
    }
}

void CheckElevatorFigures(Refusal& refusal, const Configuration::Elevator& elevator) {
    const float loadRatio = (elevator.loadFactor + 100.0f) / 100.0f;
    CheckCarrier(refusal, CarrierFigures{"elevator", elevator.loadFactor,
                                         loadRatio * static_cast<float>(elevator.baseUpgradePrice),
                                         elevator.baseLoadingTime, elevator.upgradePriceFactor,
                                         elevator.upgradeLoadBonusFactor, elevator.baseUpgradePrice,
                                         elevator.maxLevel});
    // The cabin speed keeps two decimals: a slower one rounds to a standstill.
    const float speed = elevator.baseMovementSpeed +
                        elevator.baseMovementSpeed * (elevator.movementSpeedFactor / 100.0f);
    if (RoundEven(static_cast<double>(speed) * 100.0) <= 0.0) {
        refusal.Refuse("elevator.baseMovementSpeed",
                       fmt::format("rounds to a standing cabin at level 1, got {}",
                                   elevator.baseMovementSpeed));
    }
}

void CheckRestaurantFigures(Refusal& refusal, const Configuration::Restaurant& restaurant) {
    const float loadRatio = restaurant.loadFactor / 100.0f;
    CheckCarrier(refusal,
                 CarrierFigures{"restaurant", restaurant.loadFactor,
                                loadRatio * static_cast<float>(restaurant.baseUpgradePrice),
                                restaurant.baseLoadingTime, restaurant.upgradePriceFactor,
                                restaurant.upgradeLoadBonusFactor, restaurant.baseUpgradePrice,
                                restaurant.maxLevel});
}

// A new save owns no floor and earns nothing until it buys one.
void CheckFirstFloor(Refusal& refusal, const Configuration& configuration) {
    const double firstFloor = FloorPrice(configuration.kitchen, 0);
    if (configuration.general.startCash < firstFloor) {
        refusal.Refuse("general.startCash",
                       fmt::format("must pay for the first floor ({}), got {}", firstFloor,
                                   configuration.general.startCash));
    }
}

// Each step runs only on fields the steps before it found sound.
void CheckConfiguration(Refusal& refusal, const Configuration& configuration) {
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
    if (refusal.Refused()) {
        return;
    }
    CheckSkillEffects(refusal, configuration);
    CheckFirstFloor(refusal, configuration);
    CheckKitchenFloors(refusal, configuration.kitchen);
    CheckElevatorFigures(refusal, configuration.elevator);
    CheckRestaurantFigures(refusal, configuration.restaurant);
}

// ---------------------------------------------------------------------------------------------
// Parsing.

// The parser keeps the last of two equal keys without a word; a value edited in one place and
// overridden in another is an authoring slip worth naming. Tracks the path while parsing.
class DuplicateFieldFinder {
public:
    bool OnEvent(Json::parse_event_t event, const Json& parsed) {
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start:
                ElementStarts();
                levels_.emplace_back().isArray = event == Json::parse_event_t::array_start;
                break;
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                levels_.pop_back();
                break;
            case Json::parse_event_t::key:
                OnKey(parsed.get<std::string>());
                break;
            case Json::parse_event_t::value:
                ElementStarts();
                break;
        }
        return true;
    }

    const std::string& Duplicate() const { return duplicate_; }

private:
    struct Level {
        bool isArray = false;
        std::size_t count = 0;  // elements seen in an array
        std::string key;        // current key in an object
        std::set<std::string> keys;
    };

    void ElementStarts() {
        if (!levels_.empty() && levels_.back().isArray) {
            ++levels_.back().count;
        }
    }

    void OnKey(std::string key) {
        Level& level = levels_.back();
        if (!level.keys.insert(key).second && duplicate_.empty()) {
            duplicate_ = Member(PathOfInnermost(), key);
        }
        level.key = std::move(key);
    }

    std::string PathOfInnermost() const {
        std::string path;
        for (std::size_t i = 0; i + 1 < levels_.size(); ++i) {
            path = levels_[i].isArray ? Element(path, levels_[i].count - 1)
                                      : Member(path, levels_[i].key);
        }
        return path;
    }

    std::vector<Level> levels_;
    std::string duplicate_;
};

std::string WithoutExceptionTag(const char* what) {
    const std::string_view text(what);
    const auto tagEnd = text.find("] ");
    return std::string(tagEnd == std::string_view::npos ? text : text.substr(tagEnd + 2));
}

ConfigurationLoader::LoadResult Failure(std::string reason) {
    return ConfigurationLoader::LoadResult{std::nullopt, std::move(reason)};
}

}  // namespace

ConfigurationLoader::LoadResult ConfigurationLoader::LoadText(std::string_view text) {
    try {
        DuplicateFieldFinder duplicates;
        const Json::parser_callback_t callback = [&duplicates](int, Json::parse_event_t event,
                                                               Json& parsed) {
            return duplicates.OnEvent(event, parsed);
        };
        const Json root = Json::parse(text, callback);
        if (!duplicates.Duplicate().empty()) {
            return Failure(fmt::format("{}: appears twice", duplicates.Duplicate()));
        }
        Refusal refusal;
        Configuration configuration = ReadConfiguration(root, refusal);
        if (!refusal.Refused()) {
            CheckConfiguration(refusal, configuration);
        }
        if (refusal.Refused()) {
            return Failure(refusal.Reason());
        }
        return LoadResult{std::move(configuration), {}};
    } catch (const Json::parse_error& error) {
        return Failure(fmt::format("not valid JSON at byte {}: {}", error.byte,
                                   WithoutExceptionTag(error.what())));
    } catch (const Json::exception& error) {
        return Failure(fmt::format("not valid JSON: {}", WithoutExceptionTag(error.what())));
    } catch (const std::exception& error) {
        return Failure(fmt::format("cannot be read: {}", error.what()));
    }
}

ConfigurationLoader::LoadResult ConfigurationLoader::LoadFile(const std::filesystem::path& path) {
    const auto withPath = [&path](std::string_view reason) {
        return Failure(fmt::format("{}: {}", path.string(), reason));
    };
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) {
        return withPath("is not a readable file");
    }
    const std::uintmax_t size = std::filesystem::file_size(path, error);
    if (error || size > kMaxFileSize) {
        return withPath(fmt::format("is not a balancing file of at most {} bytes", kMaxFileSize));
    }
    std::ifstream stream(path, std::ios::binary);
    if (!stream) {
        return withPath("cannot be opened");
    }
    std::string text((std::istreambuf_iterator<char>(stream)), std::istreambuf_iterator<char>());
    if (stream.bad()) {
        return withPath("cannot be read");
    }
    LoadResult result = LoadText(text);
    if (!result.configuration) {
        return withPath(result.error);
    }
    return result;
}

}  // namespace economy
