#include "state/SaveRepair.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>
#include <utility>

#include <fmt/format.h>

namespace state {

namespace {

using economy::BarrierState;
using economy::Location;
using economy::ManagerState;

// A level below the first is the first; one past the top is the top. A top of 0 or less
// means the balancing file sets none.
void MendLevel(int32_t& level, int32_t top, const std::string& field,
               std::vector<std::string>& mends) {
    int32_t mended = std::max(level, 1);
    if (top > 0) {
        mended = std::min(mended, top);
    }
    if (mended != level) {
        mends.push_back(fmt::format("{} {} set to {}", field, level, mended));
        level = mended;
    }
}

// Food, cash and the like are never below nothing.
void MendAmount(double& amount, const std::string& field, std::vector<std::string>& mends) {
    if (amount < 0.0) {
        mends.push_back(fmt::format("{} {} set to 0", field, amount));
        amount = 0.0;
    }
}

void MendTime(int32_t& seconds, int32_t longest, const std::string& field,
              std::vector<std::string>& mends) {
    if (longest >= 0 && seconds > longest) {
        mends.push_back(
            fmt::format("{} {} s set to its full length, {} s", field, seconds, longest));
        seconds = longest;
    }
}

}  // namespace

SaveRepair::SaveRepair(const economy::Configuration& configuration)
    : configuration_(configuration) {}

std::vector<std::string> SaveRepair::Mend(Database& database) const {
    std::vector<std::string> mends;
    MendAmount(database.cash, "cash", mends);
    for (std::size_t i = 0; i < database.restaurant.size(); ++i) {
        MendRestaurant(database.restaurant[i], fmt::format("restaurant[{}].", i), mends);
    }
    return mends;
}

void SaveRepair::MendRestaurant(Restaurant& restaurant, const std::string& at,
                                std::vector<std::string>& mends) const {
    MendFloors(restaurant, at, mends);
    MendLevel(restaurant.elevator.level, configuration_.elevator.maxLevel, at + "elevator.level",
              mends);
    MendAmount(restaurant.elevator.cash, at + "elevator.cash", mends);
    MendAmount(restaurant.cash, at + "cash", mends);
    MendLevel(restaurant.restaurant.level, configuration_.restaurant.maxLevel,
              at + "restaurant.level", mends);

    // Worked out again from the stations when the game starts; until then nothing.
    const double idle = restaurant.idleCash;
    if (idle < 0.0 || idle > kLargestIdleCash) {
        mends.push_back(fmt::format("{}idleCash {} set to 0, to be worked out again", at, idle));
        restaurant.idleCash = 0.0;
    }

    if (const std::size_t unseated = UnseatWithoutSeat(restaurant); unseated > 0) {
        mends.push_back(
            fmt::format("{}profile: {} manager(s) seated where no free seat is now wait "
                        "to be seated",
                        at, unseated));
    }
    MendTimers(restaurant, at, mends);
    MendBarrier(restaurant, at, mends);
}

// Floors past the top of the tower are left out, whatever they held (the whole text as it
// was stays in the store, see DataManager); the others keep their level within the station's
// range and no negative stock.
void SaveRepair::MendFloors(Restaurant& restaurant, const std::string& at,
                            std::vector<std::string>& mends) const {
    const int32_t top = configuration_.kitchen.maxFloor;
    if (top > 0 && restaurant.kitchen.size() > static_cast<std::size_t>(top)) {
        mends.push_back(
            fmt::format("{}kitchen: {} floors, more than the {} of the tower; the "
                        "floors past {} are left out",
                        at, restaurant.kitchen.size(), top, top));
        RecordList<KitchenData> kept;
        kept.reserve(static_cast<std::size_t>(top));
        for (std::size_t i = 0; i < static_cast<std::size_t>(top); ++i) {
            kept.push_back(restaurant.kitchen[i]);
        }
        restaurant.kitchen = std::move(kept);
    }
    for (std::size_t i = 0; i < restaurant.kitchen.size(); ++i) {
        KitchenData& floor = restaurant.kitchen[i];
        const std::string field = fmt::format("{}kitchen[{}].", at, i);
        MendLevel(floor.level, configuration_.kitchen.maxLevel, field + "level", mends);
        MendAmount(floor.cash, field + "cash", mends);
    }
}

void SaveRepair::MendTimers(Restaurant& restaurant, const std::string& at,
                            std::vector<std::string>& mends) const {
    MendTime(restaurant.boost.boostRemaining, configuration_.boost.boostIncomeMaxDuration,
             at + "boost.boostRemaining", mends);
    for (std::size_t i = 0; i < restaurant.boost.boosts.size(); ++i) {
        Boost& boost = restaurant.boost.boosts[i];
        MendTime(boost.remaining, boost.duration,
                 fmt::format("{}boost.boosts[{}].remaining", at, i), mends);
    }
    for (std::size_t i = 0; i < restaurant.profile.size(); ++i) {
        ManagerProfile& profile = restaurant.profile[i];
        MendTime(profile.remainingTime, LongestSkillTime(profile),
                 fmt::format("{}profile[{}].remainingTime", at, i), mends);
    }
}

// A barrier behind the floors owned would never show again. It moves to the next barrier
// floor at or above them; a cleared barrier waiting to be acknowledged already counts the
// floor it stood at, so its next one lies above.
void SaveRepair::MendBarrier(Restaurant& restaurant, const std::string& at,
                             std::vector<std::string>& mends) const {
    const int32_t step = configuration_.kitchen.barrierStep;
    const auto floors = static_cast<int32_t>(restaurant.kitchen.size());
    BarrierData& barrier = restaurant.barrier;
    if (step <= 0 || barrier.nextBarrierFloor >= floors) {
        return;
    }
    int32_t next = (floors + step - 1) / step * step;
    if (barrier.state == BarrierState::Unlocked && next == floors) {
        next += step;
    }
    mends.push_back(
        fmt::format("{}barrier.nextBarrierFloor {} is below the {} floors owned; set "
                    "to {}",
                    at, barrier.nextBarrierFloor, floors, next));
    barrier.nextBarrierFloor = next;
}

int32_t SaveRepair::LongestSkillTime(const ManagerProfile& profile) const {
    if (profile.state == ManagerState::Ready) {
        return -1;
    }
    for (const auto& row : configuration_.skillEffective) {
        if (row.skill == profile.skill && row.experience == profile.experience) {
            return profile.state == ManagerState::Boosting ? row.remaining : row.cooldown;
        }
    }
    return -1;
}

std::size_t SaveRepair::UnseatWithoutSeat(Restaurant& restaurant) {
    // Seats by number: the kitchen floors in order, then the elevator, then the counter.
    const std::size_t floors = restaurant.kitchen.size();
    const auto seatOf = [floors](const ManagerProfile& profile) -> std::optional<std::size_t> {
        switch (profile.location) {
            case Location::Elevator:
                return floors;
            case Location::Restaurant:
                return floors + 1;
            case Location::Kitchen:
                if (profile.kitchenFloor >= 0 &&
                    static_cast<std::size_t>(profile.kitchenFloor) < floors) {
                    return static_cast<std::size_t>(profile.kitchenFloor);
                }
                return std::nullopt;
        }
        return std::nullopt;
    };
    std::vector<bool> taken(floors + 2, false);
    std::size_t unseated = 0;
    for (ManagerProfile& profile : restaurant.profile) {
        if (!profile.assign) {
            continue;
        }
        if (const std::optional<std::size_t> seat = seatOf(profile); seat && !taken[*seat]) {
            taken[*seat] = true;
            continue;
        }
        profile.assign = false;
        ++unseated;
    }
    return unseated;
}

}  // namespace state
