/*
 * Computes what the economy charges and yields from the balancing Configuration: floor, upgrade
 * and manager prices, the working figures of the three stations, and weighted manager draws. The
 * constructor tabulates powers of each station's price ratio and the floor prices once; the later
 * const methods read those tables and fall back to direct computation outside them. Because the
 * tables are not rebuilt, a changed price factor or maximum calls for a new GameProcess. Station
 * figures build on each other: load first, then working speed, then throughput through
 * GetTotalPerformance. Drawing a manager needs a random source, either the stored one or one
 * passed in.
 */
#include "economy/GameProcess.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "economy/Rounding.h"
#include "engine/Log.h"

namespace economy {

namespace {

// Lies above every other level a bonus entry can hold, so a caller comparing levels needs no
// special case for "nothing ahead".
constexpr int32_t kNoNextBonus = std::numeric_limits<int32_t>::max();

// A percent factor f as the ratio (f + 100) / 100, in single precision.
float PercentRatio(float factor) {
    // A factor of 15 gives 1.15, and 0 gives 1, which means no change. The float rounding made
    // here is carried into every power built on the ratio.
    return (factor + 100.0f) / 100.0f;
}

// Exponent level - 1 (or level + step) in double, so extreme levels cannot overflow an int.
double Exponent(int32_t a, int32_t b) {
    return static_cast<double>(a) + static_cast<double>(b);
}

// Keeps a nonsensical maximum level or floor count from building a huge table; anything past
// the table is computed on the spot.
constexpr int64_t kMaxTableSize = 1 << 14;

// Takes int64_t so that callers can add to an int32_t maximum before clamping without overflow. A
// negative size becomes 0, which leaves the table empty and sends each lookup to the direct
// computation.
std::size_t TableSize(int64_t wanted) {
    return static_cast<std::size_t>(std::clamp<int64_t>(wanted, 0, kMaxTableSize));
}

// Maps a station to its slot in priceGrowth_. A value outside the enumeration lands on the
// kitchen's slot, so the index stays within the three entries whatever integer was cast to
// Location.
std::size_t LocationIndex(Location location) {
    switch (location) {
        case Location::Elevator:
            return 1;
        case Location::Restaurant:
            return 2;
        case Location::Kitchen:
            break;
    }
    return 0;
}

// The rate of a row that `Draw` walks.
int32_t RateOf(const Configuration::ExperienceRate& row) {
    return row.rate;
}
int32_t RateOf(const Configuration::SkillRate& row) {
    return row.rate;
}

// A weighted pick among rows[start..]: r is uniform in [0, total) and the first row whose
// running rate sum reaches r wins, so the first row walked also wins r = 0. Null when no row
// is taken (no rows, or rates that never reach r).
template <class Row>
const Row* Draw(const std::vector<Row>& rows, std::size_t start, engine::Random& random) {
    // Summed in 64 bits because several large int32_t rates could overflow 32; the clamp below
    // then brings the sum back into the range of the int32_t bound.
    int64_t total = 0;
    for (std::size_t i = start; i < rows.size(); ++i) {
        total += RateOf(rows[i]);
    }
    const auto bound =
        static_cast<int32_t>(std::clamp<int64_t>(total, 0, std::numeric_limits<int32_t>::max()));
    int64_t r = random.Range(0, bound);
    for (std::size_t i = start; i < rows.size(); ++i) {
        // With rates 70, 20 and 10, r = 75 leaves 5 after the first row and -15 after the second,
        // so the second row wins. The returned pointer refers into rows and lasts only as long as
        // that vector is left unchanged.
        r -= RateOf(rows[i]);
        if (r <= 0) {
            return &rows[i];
        }
    }
    return nullptr;
}

// Counts thresholds at or below the level, so reaching one exactly counts. With thresholds 10, 25
// and 50, level 25 gives 2. The list need not be sorted.
int32_t CountReached(const std::vector<int32_t>& levels, int32_t level) {
    const auto reached =
        std::count_if(levels.begin(), levels.end(), [level](int32_t at) { return at <= level; });
    return static_cast<int32_t>(reached);
}

}  // namespace

// The member configuration is set in the initializer list because ComputeFloorPrice, called from
// the body, reads the member and not the parameter.
GameProcess::GameProcess(const Configuration& configuration) : configuration(configuration) {
    priceGrowth_[LocationIndex(Location::Kitchen)] =
        MakePriceGrowth(configuration.kitchen.upgradePriceFactor, configuration.kitchen.maxLevel);
    priceGrowth_[LocationIndex(Location::Elevator)] =
        MakePriceGrowth(configuration.elevator.upgradePriceFactor, configuration.elevator.maxLevel);
    priceGrowth_[LocationIndex(Location::Restaurant)] = MakePriceGrowth(
        configuration.restaurant.upgradePriceFactor, configuration.restaurant.maxLevel);
    // One entry more than maxFloor, so that floor maxFloor itself is in the table. The cast comes
    // before the addition, which keeps the largest int32_t from overflowing.
    floorPrices_.resize(TableSize(static_cast<int64_t>(configuration.kitchen.maxFloor) + 1));
    for (std::size_t floor = 0; floor < floorPrices_.size(); ++floor) {
        floorPrices_[floor] = ComputeFloorPrice(static_cast<int32_t>(floor));
    }
}

// Prepares the three numbers the geometric series needs: the ratio r, r - 1 as the divisor of the
// sum, and log r for solving the sum for its length. A factor of 0 would make both divisors 0, so
// the price formulas need a non-zero factor.
GameProcess::PriceGrowth GameProcess::MakePriceGrowth(float upgradePriceFactor, int32_t maxLevel) {
    PriceGrowth price;
    price.ratio = PercentRatio(upgradePriceFactor);
    // Taken from the rounded ratio instead of upgradePriceFactor / 100, so that the divisor
    // belongs to the same r that the powers are built from.
    price.growth = price.ratio - 1.0f;
    price.logRatio = std::log(static_cast<double>(price.ratio));
    // One level from the top still prices exponent maxLevel + 1.
    price.powers.resize(TableSize(static_cast<int64_t>(maxLevel) + 2));
    for (std::size_t k = 0; k < price.powers.size(); ++k) {
        // The same pow call on the same operands as the fallback in Power, so a price does not
        // shift when its exponent leaves the table.
        price.powers[k] = std::pow(static_cast<double>(price.ratio), static_cast<double>(k));
    }
    return price;
}

double GameProcess::PriceGrowth::Power(double exponent) const {
    // The range is tested before the cast, since converting a negative or too large double to an
    // integer is undefined. NaN fails the test too and goes to pow.
    if (exponent >= 0.0 && exponent < static_cast<double>(powers.size())) {
        const auto k = static_cast<std::size_t>(exponent);
        // Only a whole exponent may use the table; a fractional one would otherwise be cut down to
        // the entry below it.
        if (static_cast<double>(k) == exponent) {
            return powers[k];
        }
    }
    return std::pow(static_cast<double>(ratio), exponent);
}

const GameProcess::PriceGrowth& GameProcess::Growth(Location location) const {
    return priceGrowth_[LocationIndex(location)];
}

int32_t GameProcess::GetMaxLevel(Location location) const {
    switch (location) {
        case Location::Elevator:
            return configuration.elevator.maxLevel;
        case Location::Restaurant:
            return configuration.restaurant.maxLevel;
        case Location::Kitchen:
            break;
    }
    return configuration.kitchen.maxLevel;
}

double GameProcess::GetFloorPrice(int32_t floor) const {
    // The price scale is applied here and nowhere below, so FilePrice and the table stay unscaled
    // for the kitchen's output formula.
    return Rounding::RoundEven(FilePrice(floor) * configuration.scaling.price);
}

// The floor's price as the file gives it: the kitchen's output grows with it, the restaurant's
// price scale leaves the output alone.
double GameProcess::FilePrice(int32_t floor) const {
    // A negative floor must be caught before the cast to size_t, which would turn it into a huge
    // index.
    if (floor >= 0 && static_cast<std::size_t>(floor) < floorPrices_.size()) {
        return floorPrices_[static_cast<std::size_t>(floor)];
    }
    return ComputeFloorPrice(floor);
}

double GameProcess::ComputeFloorPrice(int32_t floor) const {
    const Configuration::Kitchen& kitchen = configuration.kitchen;
    // Both unlock factors are plain multipliers, not percentages like upgradePriceFactor. With
    // base price 100, unlock factor 2, barrier factor 3 and a step of 5, floor 7 has passed 7 / 5
    // = 1 barrier and costs 100 * 128 * 3 = 38400.
    const double perFloor = std::pow(static_cast<double>(kitchen.unlockPriceFactor), floor);
    // The loader refuses a step below 1; the guard only keeps a bad value from dividing by 0.
    const int32_t barriersPassed = floor / std::max(kitchen.barrierStep, 1);
    const double perBarrier =
        std::pow(static_cast<double>(kitchen.unlockBarrierFactor), barriersPassed);
    return Rounding::RoundEven((perFloor * kitchen.baseUnlockPrice) * perBarrier);
}

// Prices a floor in super cash as the minutes of idle income its cash price is worth, held between
// the configured minimum and maximum. A price of 36000 at an idle income of 10 per second takes
// 3600 seconds, so 60 before the limits.
int32_t GameProcess::GetFloorPrice(int32_t floor, double idleCash) const {
    const Configuration::Kitchen& kitchen = configuration.kitchen;
    // No idle income makes the quotient infinite, which lands on the upper bound.
    const int32_t minutes = Rounding::Trunc((GetFloorPrice(floor) / idleCash) / 60.0);
    if (minutes < kitchen.minSuperCashUnlock) {
        return kitchen.minSuperCashUnlock;
    }
    if (minutes > kitchen.maxSuperCashUnlock) {
        return kitchen.maxSuperCashUnlock;
    }
    return minutes;
}

// Price of buying step levels at once, starting from level, less reduce percent. With base 1000,
// ratio 1.5, level 2 and step 2 the series is (5.0625 - 2.25) / 0.5 = 5.625, so the price is 5625;
// a reduce of 20 takes off 1125 and leaves 4500. The floor matters for the kitchen only.
double GameProcess::GetUpgradePrice(int32_t level, int32_t step, int32_t reduce, Location location,
                                    int32_t floor) const {
    double base = 0.0;
    switch (location) {
        case Location::Elevator:
            base = configuration.elevator.baseUpgradePrice * configuration.scaling.price;
            break;
        case Location::Restaurant:
            base = configuration.restaurant.baseUpgradePrice * configuration.scaling.price;
            break;
        case Location::Kitchen:
            // GetFloorPrice has already applied the price scale, so multiplying by it here as in
            // the other two cases would count it twice.
            base = GetFloorPrice(floor);
            break;
    }
    const PriceGrowth& growth = Growth(location);
    // Sum of base * r^k for k = level .. level + step - 1.
    const double series = (growth.Power(Exponent(level, step)) - growth.Power(level)) /
                          static_cast<double>(growth.growth);
    const double price = Rounding::RoundEven(base * series);
    // The reduction is applied after rounding and not rounded again, so a reduced price can carry
    // a fraction.
    return price + (price / -100.0) * reduce;
}

// Returns how many levels cash can buy, not the level reached, by solving the price series of
// GetUpgradePrice for its length. With a next price of 100, ratio 2 and cash 750, log(7.5 * 1 + 1)
// / log 2 is about 3.09, so 3: they cost 100 + 200 + 400, and a fourth would need 800 more.
int32_t GameProcess::GetMaxUpgradeLevel(double cash, int32_t reduce, int32_t level,
                                        Location location, int32_t floor) const {
    const int32_t maxLevel = GetMaxLevel(location);
    if (location != Location::Kitchen) {
        floor = 0;
    }
    // Already contains the ratio to the power of level and the reduction, so the formula below
    // needs neither again.
    const double nextPrice = GetUpgradePrice(level, 1, reduce, location, floor);
    const PriceGrowth& growth = Growth(location);
    // Levels whose geometric price series nextPrice * (1 + r + ... + r^(n-1)) fits into cash.
    const int32_t levels = Rounding::Trunc(
        std::log((cash / nextPrice) * static_cast<double>(growth.growth) + 1.0) / growth.logRatio);
    // Added in 64 bits, because a huge cash amount can give a count near the int32_t limit. The
    // count is cut to the levels left below the maximum.
    if (static_cast<int64_t>(levels) + level > maxLevel) {
        return static_cast<int32_t>(static_cast<int64_t>(maxLevel) - level);
    }
    return levels;
}

const std::vector<Configuration::NextBonusLevel>& GameProcess::Bonus(Location location) const {
    switch (location) {
        case Location::Elevator:
            return configuration.elevator.bonus;
        case Location::Restaurant:
            return configuration.restaurant.bonus;
        case Location::Kitchen:
            break;
    }
    return configuration.kitchen.bonus;
}

// The loader refuses an empty bonus array; should one slip through, it reads as "no bonus".
int32_t GameProcess::GetNextBonusAtLevel(int32_t level, Location location) const {
    const auto& bonus = Bonus(location);
    // Relies on the bonus entries being sorted by ascending level, so that back() holds the
    // highest. A bonus exactly at the current level counts as reached: with 10, 25 and 50, level
    // 10 gives 25 and level 50 gives kNoNextBonus.
    if (bonus.empty() || bonus.back().level <= level) {
        return kNoNextBonus;
    }
    for (const auto& entry : bonus) {
        if (entry.level > level) {
            return entry.level;
        }
    }
    return kNoNextBonus;
}

int32_t GameProcess::GetLastBonusAtLevel(int32_t level, Location location) const {
    const auto& bonus = Bonus(location);
    if (bonus.empty() || bonus.front().level > level) {
        return 0;
    }
    // Looks for the first entry still ahead and returns the one before it, so the entries must
    // ascend: with 10, 25 and 50, level 30 gives 25. Starting at 1 is sound since the check above
    // has shown the first entry to be reached.
    for (std::size_t i = 1; i < bonus.size(); ++i) {
        if (bonus[i].level > level) {
            return bonus[i - 1].level;
        }
    }
    return 0;
}

int32_t GameProcess::GetDiamondBonus(int32_t nextLevel, int32_t currentLevel,
                                     Location location) const {
    const auto& bonus = Bonus(location);
    if (bonus.empty() || bonus.back().level < currentLevel) {
        return 0;
    }
    int64_t diamonds = 0;
    for (const auto& entry : bonus) {
        // The current level is excluded and the next one included, so upgrades made one after
        // another pay each bonus once. With bonuses at 10, 25 and 50, going from 10 to 25 pays
        // only the one at 25.
        if (entry.level > currentLevel && entry.level <= nextLevel) {
            diamonds += entry.superCash;
        }
    }
    // The sum is kept in 64 bits and clamped here, so large rewards stop at the int32_t limit
    // instead of wrapping.
    return static_cast<int32_t>(std::clamp<int64_t>(diamonds, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Throughput of a single worker: one load divided by the time of a full cycle, which is loop times
// handling the load plus the walk there and back. With distance 10, speed 2, capacity 100, working
// speed 20 and loop 2, the cycle takes 2 * 5 + 10 = 20 and the result is 5. The transporter or
// waiter count is not part of it.
double GameProcess::GetTotalPerformance(int32_t loop, float distance, float movementSpeed,
                                        double workingSpeed, double capacity) const {
    const float walking = (distance + distance) / movementSpeed;
    const double cycle = (capacity / workingSpeed) * loop + static_cast<double>(walking);
    return Rounding::RoundEven(capacity / cycle);
}

// The multiplier enters through the capacity alone and reaches working speed and extraction from
// there, so applying it again to either would count it twice.
KitchenProperties GameProcess::GetKitchenProperties(float distance, int32_t floor, int32_t level,
                                                    float multiplier) const {
    const Configuration::Kitchen& kitchen = configuration.kitchen;
    const double price = FilePrice(floor);
    const double c = kitchen.transporterCapacityFactor;
    // Offsets part of the floor price's growth: with c = 2, floor 1 gives 1 and floor 3 gives
    // 0.25.
    const double perFloor = c / std::pow(c, floor);  // c^(1 - floor)
    const float g = PercentRatio(kitchen.upgradeBonusFactor);

    KitchenProperties properties;
    properties.transporter = 1 + CountReached(kitchen.bonusTransporterLevel, level);
    properties.walkingSpeed = kitchen.baseWalkingSpeed;
    // The bonus compounds from level - 1, so level 1 has the plain floor value.
    properties.transporterCapacity = Rounding::RoundEven(
        (((price * perFloor) * std::pow(static_cast<double>(g), Exponent(level, -1))) *
         static_cast<double>(multiplier)) *
        configuration.scaling.output);
    // Dividing by the base time makes a full load take about baseCookingTime at any level.
    // Upgrades therefore raise the load per cycle, not the number of cycles.
    properties.workingSpeed = Rounding::RoundEven(properties.transporterCapacity /
                                                  static_cast<double>(kitchen.baseCookingTime));
    properties.totalExtraction =
        GetTotalPerformance(1, distance, kitchen.baseWalkingSpeed, properties.workingSpeed,
                            properties.transporterCapacity);
    return properties;
}

ElevatorProperties GameProcess::GetElevatorProperties(float distance, int32_t level) const {
    const Configuration::Elevator& elevator = configuration.elevator;
    // The load starts from the unscaled upgrade price, so the price scale does not change it. A
    // loadFactor of 20 on a base price of 50 gives a first load of 1.2 * 50 = 60, which level 1
    // carries unchanged.
    const float lf = PercentRatio(elevator.loadFactor);
    const float u = PercentRatio(elevator.upgradeLoadBonusFactor);
    const float firstLoad = lf * static_cast<float>(elevator.baseUpgradePrice);
    // Speed gained per level is a plain percentage of the base speed.
    const float speed = elevator.baseMovementSpeed +
                        (elevator.baseMovementSpeed * (elevator.movementSpeedFactor / 100.0f)) *
                            static_cast<float>(level);

    ElevatorProperties properties;
    properties.load = Rounding::RoundEven(
        (std::pow(static_cast<double>(u), Exponent(level, -1)) * static_cast<double>(firstLoad)) *
        configuration.scaling.output);
    properties.loadingSpeed =
        Rounding::RoundEven(properties.load / static_cast<double>(elevator.baseLoadingTime));
    // Unlike the load, the speed counts the whole level: a base of 2 with a factor of 10 is
    // already 2.2 at level 1. The rounded speed is stored before the next call so that
    // transportation matches the speed reported.
    properties.movementSpeed = static_cast<float>(Rounding::RoundEven2(speed));
    properties.transportation = GetTotalPerformance(1, distance, properties.movementSpeed,
                                                    properties.loadingSpeed, properties.load);
    return properties;
}

RestaurantProperties GameProcess::GetRestaurantProperties(float distance, int32_t level) const {
    const Configuration::Restaurant& restaurant = configuration.restaurant;
    // Unlike the elevator's, the waiter's load factor is a plain percentage.
    const float lf = restaurant.loadFactor / 100.0f;
    const float u = PercentRatio(restaurant.upgradeLoadBonusFactor);
    // A loadFactor of 20 on a base price of 50 gives 10 here, where the elevator's formula would
    // give 60.
    const float firstLoad = lf * static_cast<float>(restaurant.baseUpgradePrice);

    RestaurantProperties properties;
    // The first waiter is there from the start; each threshold in bonusWaiterLevel that the level
    // has reached adds one.
    properties.waiter = 1 + CountReached(restaurant.bonusWaiterLevel, level);
    properties.walkingSpeed = restaurant.baseWalkingSpeed;
    properties.loadPerWaiter = Rounding::RoundEven(
        (std::pow(static_cast<double>(u), Exponent(level, -1)) * static_cast<double>(firstLoad)) *
        configuration.scaling.output);
    properties.loadingSpeed = Rounding::RoundEven(properties.loadPerWaiter /
                                                  static_cast<double>(restaurant.baseLoadingTime));
    // A waiter loads twice per cycle: takes at the elevator, hands over at the counter.
    properties.transportation =
        GetTotalPerformance(2, distance, restaurant.baseWalkingSpeed, properties.loadingSpeed,
                            properties.loadPerWaiter);
    return properties;
}

double GameProcess::GetInstantCash(double idleCash) const {
    // Rounded before the test, so an income too small to survive rounding gets baseInstantCoin as
    // well, just like no income.
    const double amount =
        Rounding::RoundEven(static_cast<double>(configuration.general.instantCoinTime) * idleCash);
    // Also catches a NaN idle income.
    if (amount > 0.0) {
        return amount;
    }
    return configuration.general.baseInstantCoin;
}

// The price grows with the count passed in, and the hire factor is a plain multiplier: base 100,
// scale 1 and factor 2 give 100 at count 0 and 800 at count 3. A position outside the enumeration
// costs 0.
double GameProcess::GetManagerPrice(int32_t count, Location position) const {
    double base = 0.0;
    float factor = 0.0f;
    switch (position) {
        case Location::Kitchen:
            base = configuration.kitchen.baseManagerPrice;
            factor = configuration.kitchen.hireManagerFactor;
            break;
        case Location::Elevator:
            base = configuration.elevator.baseManagerPrice;
            factor = configuration.elevator.hireManagerFactor;
            break;
        case Location::Restaurant:
            base = configuration.restaurant.baseManagerPrice;
            factor = configuration.restaurant.hireManagerFactor;
            break;
        default:
            return 0.0;
    }
    return Rounding::RoundEven((base * configuration.scaling.managerPrice) *
                               std::pow(static_cast<double>(factor), static_cast<double>(count)));
}

ManagerDraw GameProcess::GetManagerProfile(Location location, double price, bool noJunior) const {
    // Without a source the result still carries price and location, but its experience and skill
    // keep their defaults, so it does not stand for a real draw.
    if (!random) {
        engine::Log::Current().Error("GameProcess: no random source to draw a manager on");
        return ManagerDraw{.price = price, .location = location};
    }
    return GetManagerProfile(location, price, noJunior, *random);
}

// Draws the experience first and the skill second. Both use the same source, so swapping them
// would change the managers that a given random sequence produces.
ManagerDraw GameProcess::GetManagerProfile(Location location, double price, bool noJunior,
                                           engine::Random& random) const {
    ManagerDraw draw{.price = price, .location = location};
    // With noJunior the first row, the Junior one, takes no part.
    if (const auto* row = Draw(configuration.experienceRate, noJunior ? 1 : 0, random)) {
        draw.experience = row->experience;
    }
    // Redrawing only ends when some skill that suits can be drawn; the loader makes sure one
    // can, this keeps a hand-made configuration from hanging the game.
    const auto& skills = configuration.skillRate;
    const bool canSuit = std::any_of(skills.begin(), skills.end(), [location](const auto& row) {
        return row.rate > 0 && SkillSuits(location, row.skill);
    });
    if (!canSuit) {
        return draw;
    }
    // Unsuitable skills are thrown away and drawn again, which keeps the proportions among the
    // suitable ones. For a kitchen with rates of 10 for UpgradeCost, 30 for WalkingSpeed and 60
    // for LoadingSpeed, the last is redrawn and the others come up at roughly 1 to 3.
    for (;;) {
        const auto* row = Draw(skills, 0, random);
        if (row && SkillSuits(location, row->skill)) {
            draw.skill = row->skill;
            return draw;
        }
    }
}

// Decides both whether the redraw loop may start and when it ends, so the two cannot disagree. A
// new skill has to be listed here for its stations, or no draw will ever return it.
bool GameProcess::SkillSuits(Location location, ManagerSkill skill) {
    if (skill == ManagerSkill::UpgradeCost) {
        return true;
    }
    switch (location) {
        case Location::Kitchen:
            return skill == ManagerSkill::WalkingSpeed || skill == ManagerSkill::CookingSpeed;
        case Location::Elevator:
            return skill == ManagerSkill::LoadingSpeed || skill == ManagerSkill::MovementSpeed ||
                   skill == ManagerSkill::LoadExpansion;
        case Location::Restaurant:
            return skill == ManagerSkill::WalkingSpeed || skill == ManagerSkill::LoadingSpeed ||
                   skill == ManagerSkill::LoadExpansion;
    }
    return false;
}

// The first matching row wins if a pair appears twice. The pointer refers into configuration, and
// null means no such row, which the getters below turn into 0.
const Configuration::SkillEffective* GameProcess::FindSkillEffective(Experience experience,
                                                                     ManagerSkill skill) const {
    for (const auto& row : configuration.skillEffective) {
        if (row.experience == experience && row.skill == skill) {
            return &row;
        }
    }
    return nullptr;
}

const Configuration::ExperienceRate* GameProcess::FindExperienceRate(Experience experience) const {
    for (const auto& row : configuration.experienceRate) {
        if (row.experience == experience) {
            return &row;
        }
    }
    return nullptr;
}

// A missing row and a row holding 0 look the same to the caller; the cooldown and effect getters
// work alike.
int32_t GameProcess::GetManagerSkillDuration(Experience experience, ManagerSkill skill) const {
    const auto* row = FindSkillEffective(experience, skill);
    return row ? row->remaining : 0;
}

int32_t GameProcess::GetManagerSkillCooldown(Experience experience, ManagerSkill skill) const {
    const auto* row = FindSkillEffective(experience, skill);
    return row ? row->cooldown : 0;
}

int32_t GameProcess::GetManagerSkillEffective(Experience experience, ManagerSkill skill) const {
    const auto* row = FindSkillEffective(experience, skill);
    return row ? row->effective : 0;
}

// An experience without a row gets a default Color, so the lookup needs no error path; the border
// colour and avatar follow the same pattern.
engine::Color GameProcess::GetManagerTextColor(Experience experience) const {
    const auto* row = FindExperienceRate(experience);
    return row ? row->textColor : engine::Color{};
}

engine::Color GameProcess::GetManagerBorderColor(Experience experience) const {
    const auto* row = FindExperienceRate(experience);
    return row ? row->borderColor : engine::Color{};
}

std::string GameProcess::GetManagerAvatarSprite(Experience experience) const {
    const auto* row = FindExperienceRate(experience);
    return row ? row->avatar : std::string{};
}

// Reads the skill's row in skillRate, so the sprite does not depend on the manager's experience.
// True picks the enabled picture, and a skill without a row gives an empty name.
std::string GameProcess::GetManagerSkillSprite(ManagerSkill skill, bool value) const {
    for (const auto& row : configuration.skillRate) {
        if (row.skill == skill) {
            return value ? row.enableSprite : row.disableSprite;
        }
    }
    return {};
}

}  // namespace economy
