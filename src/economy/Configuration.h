#pragma once
// Every number that balances the game, read once from the balancing file and never changed.
// Components hold a reference to the one instance the scene hands them; nothing copies it.

#include <cstdint>
#include <string>
#include <vector>

#include "economy/Enumerations.h"
#include "engine/Color.h"

namespace economy {

struct Configuration {
    struct General {
        std::string dataName;     // preference key of the save record
        double startCash = 0.0;   // cash of a new save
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
};

}  // namespace economy
