#pragma once
// Every number that balances the game, read once from the balancing file and never changed.
// Components hold a reference to the one instance the scene hands them; nothing copies it.

#include <cstdint>
#include <string>
#include <vector>

#include "economy/Enumerations.h"
#include "engine/Color.h"

namespace economy {

// One restaurant of the chain as the balancing file lists it: its name and look, and how its
// figures scale those of the file. The first is the restaurant a new game starts in.
struct RestaurantSection {
    std::string name;          // string-table id
    std::string look;          // art set under art/looks/; empty: the art of the first restaurant
    double priceScale = 1.0;   // floor, upgrade and barrier prices
    double outputScale = 1.0;  // what the cooks, the cabin and the waiters move
    double startCash = 0.0;    // the restaurant's cash when it opens
    double barrierTimeScale = 1.0;
    double managerPriceScale = 1.0;
};

struct Configuration {
    struct General {
        std::string dataName;    // preference key of the save record
        double startCash = 0.0;  // cash of a new save
        int32_t startDiamond = 0;
        int32_t idleCashRate = 0;    // percent of the bottleneck throughput paid as idle income
        int32_t minOfflineTime = 0;  // s, shortest absence that earns offline income
        int32_t maxOfflineTime = 0;  // s, absence counted up to this
        int32_t baseInstantCoin = 0;
        int32_t instantCoinTime = 0;  // s of idle income in one instant-cash amount
    };

    struct Boost {
        int32_t boostIncomeDuration = 0;  // s added by one watched video
        int32_t boostIncomeEffective = 0;
        int32_t boostIncomeMaxDuration = 0;
        int32_t onlineBoostEffective = 0;
        int32_t offlineBoostEffective = 0;
    };

    struct NextBonusLevel {
        int32_t level = 0;
        int32_t superCash = 0;  // diamonds paid when an upgrade reaches or passes the level
    };

    struct Kitchen {
        int32_t maxLevel = 0;
        int32_t maxFloor = 0;
        int32_t barrierStep = 1;
        int32_t baseUnlockPrice = 0;
        int32_t baseManagerPrice = 0;
        int32_t minSuperCashUnlock = 0;
        int32_t maxSuperCashUnlock = 0;
        float baseCookingTime = 0.0f;
        float baseWalkingSpeed = 0.0f;
        float hireManagerFactor = 0.0f;
        float unlockPriceFactor = 0.0f;
        float upgradePriceFactor = 0.0f;  // percent factor
        float upgradeBonusFactor = 0.0f;  // percent factor
        float unlockBarrierFactor = 0.0f;
        float transporterCapacityFactor = 0.0f;
        std::vector<int32_t> bonusTransporterLevel;
        std::vector<NextBonusLevel> bonus;
    };

    struct Elevator {
        int32_t maxLevel = 0;
        int32_t baseManagerPrice = 0;
        int32_t baseUpgradePrice = 0;
        float loadFactor = 0.0f;  // percent factor
        float baseLoadingTime = 0.0f;
        float baseMovementSpeed = 0.0f;
        float hireManagerFactor = 0.0f;
        float upgradePriceFactor = 0.0f;   // percent factor
        float movementSpeedFactor = 0.0f;  // percent of baseMovementSpeed per level
        float upgradeLoadBonusFactor = 0.0f;
        std::vector<NextBonusLevel> bonus;
    };

    struct Restaurant {
        int32_t maxLevel = 0;
        int32_t baseManagerPrice = 0;
        int32_t baseUpgradePrice = 0;
        float baseLoadingTime = 0.0f;
        float baseWalkingSpeed = 0.0f;
        float loadFactor = 0.0f;  // plain percent, unlike the elevator's
        float hireManagerFactor = 0.0f;
        float upgradePriceFactor = 0.0f;  // percent factor
        float upgradeLoadBonusFactor = 0.0f;
        std::vector<int32_t> bonusWaiterLevel;
        std::vector<NextBonusLevel> bonus;
    };

    struct FreeCash {
        int32_t diamondBonus = 0;
        int32_t watchAdLimited = 0;
        int32_t cooldownPerAds = 0;  // s, counted from the last watched video
    };

    // Barrier k (from 1) gates floor k * barrierStep and is element k - 1.
    struct Barrier {
        int32_t unlockDuration = 0;  // s
        int32_t diamondToUnlock = 0;
        int32_t reduceProcessTime = 0;  // s cut by one video
    };

    struct SkillRate {
        int32_t rate = 0;
        ManagerSkill skill = ManagerSkill::UpgradeCost;
        std::string enableSprite;
        std::string disableSprite;
    };

    struct ExperienceRate {
        int32_t rate = 0;
        std::string avatar;
        engine::Color textColor;
        engine::Color borderColor;
        Experience experience = Experience::Junior;
    };

    struct SkillEffective {
        int32_t effective = 0;  // percent for UpgradeCost, a multiplier for the others
        int32_t cooldown = 0;   // s after the skill ends
        int32_t remaining = 0;  // s the skill lasts
        ManagerSkill skill = ManagerSkill::UpgradeCost;
        Experience experience = Experience::Junior;
    };

    // What the restaurant being played multiplies the file's figures by. Never read from the
    // file: ForRestaurant sets it, and 1 plays the figures as written.
    struct Scaling {
        double price = 1.0;
        double output = 1.0;  // the restaurant's own scale times the lasting multiplier
        double managerPrice = 1.0;
    };

    General general;
    Boost boost;
    Kitchen kitchen;
    Elevator elevator;
    Restaurant restaurant;
    FreeCash freeCash;
    std::vector<Barrier> barrier;
    std::vector<SkillRate> skillRate;
    std::vector<ExperienceRate> experienceRate;
    std::vector<SkillEffective> skillEffective;
    // At least one once loaded: a file without the list plays one restaurant as written.
    std::vector<RestaurantSection> restaurants;
    // Every finished restaurant multiplies the income of every restaurant by this.
    double lastingMultiplier = 1.0;
    Scaling scaling;
};

}  // namespace economy
