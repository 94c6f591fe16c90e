#pragma once
// The formula service: every price, station property, floor price, bonus level, the
// instant-cash amount and the manager rules, from the balancing configuration and the arguments.
// The rounding, the order of the operations and the single-precision steps are deliberate: prices
// are shown to the player and compared with the saved cash, so they must not drift.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "economy/Configuration.h"
#include "economy/Enumerations.h"
#include "economy/ManagerDraw.h"
#include "economy/StationProperties.h"
#include "engine/Color.h"
#include "engine/Random.h"

namespace economy {

class GameProcess {
public:
    // The configuration must not change afterwards (it never does while the game runs): the
    // powers the price formulas use on every cash change are worked out here, once.
    explicit GameProcess(const Configuration& configuration);

    int32_t GetMaxLevel(Location location) const;

    // Cash price of unlocking kitchen floor `floor` (floors count from 0). Prices and outputs
    // follow configuration.scaling, the restaurant being played.
    double GetFloorPrice(int32_t floor) const;
    // Diamond price of that floor: the whole minutes of idle income its cash price stands for,
    // held within the configured bounds.
    int32_t GetFloorPrice(int32_t floor, double idleCash) const;

    // Price of `step` levels from `level`, less `reduce` percent; not rounded after the reduction.
    double GetUpgradePrice(int32_t level, int32_t step, int32_t reduce, Location location,
                           int32_t floor) const;
    // How many levels `cash` buys from `level`, estimated from the next level's price and capped
    // at the maximum level. Callers that charge check the exact price of that many levels again.
    int32_t GetMaxUpgradeLevel(double cash, int32_t reduce, int32_t level, Location location,
                               int32_t floor) const;

    // The next bonus level above `level`, or the int32 maximum when none is left.
    int32_t GetNextBonusAtLevel(int32_t level, Location location) const;
    // The bonus level before the next one, or 0 (before the first bonus and after the last).
    int32_t GetLastBonusAtLevel(int32_t level, Location location) const;
    // Diamonds for every bonus level in (currentLevel, nextLevel]; saturates at the int32 limit.
    int32_t GetDiamondBonus(int32_t nextLevel, int32_t currentLevel, Location location) const;

    // Amount one worker moves per second over a whole cycle of `loop` loading actions and a
    // walk there and back.
    double GetTotalPerformance(int32_t loop, float distance, float movementSpeed,
                               double workingSpeed, double capacity) const;

    KitchenProperties GetKitchenProperties(float distance, int32_t floor, int32_t level,
                                           float multiplier) const;
    ElevatorProperties GetElevatorProperties(float distance, int32_t level) const;
    RestaurantProperties GetRestaurantProperties(float distance, int32_t level) const;

    // The instant-cash amount the shop sells: a stretch of idle income, never less than the base.
    double GetInstantCash(double idleCash) const;

    // Cash price of the next manager for a station kind after `count` hires of that kind.
    double GetManagerPrice(int32_t count, Location position) const;
    // A new manager for `location`: a weighted grade (never the first row's with `noJunior`)
    // and a weighted skill, drawn again until it suits the station kind. Draws on `random`;
    // the short form draws on the game's source and keeps the defaults when none is set.
    ManagerDraw GetManagerProfile(Location location, double price, bool noJunior) const;
    ManagerDraw GetManagerProfile(Location location, double price, bool noJunior,
                                  engine::Random& random) const;
    // Whether a hire for the station kind may keep the skill.
    static bool SkillSuits(Location location, ManagerSkill skill);

    // The skill's seconds active, seconds of cooldown and strength; 0 without a table row.
    int32_t GetManagerSkillDuration(Experience experience, ManagerSkill skill) const;
    int32_t GetManagerSkillCooldown(Experience experience, ManagerSkill skill) const;
    int32_t GetManagerSkillEffective(Experience experience, ManagerSkill skill) const;

    // The grade's label colour, label outline colour and portrait; defaults without a row.
    engine::Color GetManagerTextColor(Experience experience) const;
    engine::Color GetManagerBorderColor(Experience experience) const;
    std::string GetManagerAvatarSprite(Experience experience) const;
    // The skill's icon: enabled or greyed out. Empty without a row.
    std::string GetManagerSkillSprite(ManagerSkill skill, bool value) const;

    const Configuration& configuration;
    // The game-state random source new managers are drawn on; the owner sets it.
    engine::Random* random = nullptr;

private:
    // How a station kind's upgrade price grows per level. The powers are the very doubles pow
    // gives, looked up instead of recomputed, so prices keep their bits.
    struct PriceGrowth {
        float ratio = 1.0f;          // r = (upgradePriceFactor + 100) / 100, single precision
        float growth = 0.0f;         // r - 1, single precision
        double logRatio = 0.0;       // log(r)
        std::vector<double> powers;  // powers[k] = pow(r, k) for every k a station level needs

        double Power(double exponent) const;
    };

    static PriceGrowth MakePriceGrowth(float upgradePriceFactor, int32_t maxLevel);
    double ComputeFloorPrice(int32_t floor) const;
    double FilePrice(int32_t floor) const;
    const PriceGrowth& Growth(Location location) const;
    const std::vector<Configuration::NextBonusLevel>& Bonus(Location location) const;
    const Configuration::SkillEffective* FindSkillEffective(Experience experience,
                                                            ManagerSkill skill) const;
    const Configuration::ExperienceRate* FindExperienceRate(Experience experience) const;

    std::array<PriceGrowth, 3> priceGrowth_;  // by Location
    std::vector<double> floorPrices_;         // cash price of every floor that can exist
};

}  // namespace economy
