/*
 * Derives every answer about the chain from two lists matched by position: the restaurants the
 * content lists and the ones the save holds. Nothing is cached, so each call reads the save record
 * as it stands. The floor count against maxFloor decides what is finished, which in turn feeds the
 * multiplier and the opening of the next restaurant. The cash in view lives in database_.cash and
 * parked cash in a restaurant's own record; Switch moves it between the two.
 */
#include "state/RestaurantChain.h"

#include <algorithm>

#include "economy/RestaurantConfiguration.h"
#include "engine/Log.h"
#include "engine/TimeText.h"

namespace state {

std::vector<RestaurantEntry> RestaurantChain::Entries() const {
    std::vector<RestaurantEntry> entries;
    const auto& sections = configuration_.restaurants;
    entries.reserve(sections.size());
    for (std::size_t i = 0; i < sections.size(); ++i) {
        RestaurantEntry entry;
        entry.index = static_cast<int>(i);
        entry.nameId = sections[i].name;
        entry.look = sections[i].look;
        entry.maxFloors = configuration_.kitchen.maxFloor;
        // The save holds an unbroken run from index 0: with 2 saved of 4 listed, entries 0 and 1
        // are open, 2 and 3 closed.
        entry.open = i < database_.restaurant.size();
        if (entry.open) {
            const Restaurant& restaurant = database_.restaurant[i];
            entry.floors = static_cast<int>(restaurant.kitchen.size());
            entry.idleIncome = restaurant.idleCash;
            entry.current = static_cast<int>(i) == database_.targetRestaurant;
            entry.finished = IsFinished(restaurant);
        } else {
            entry.opensAfter = static_cast<int>(i) - 1;
        }
        entries.push_back(entry);
    }
    return entries;
}

bool RestaurantChain::ButtonShown() const {
    if (configuration_.restaurants.size() < 2) {
        return false;
    }
    if (database_.restaurant.size() > 1) {
        return true;
    }
    // A negative target turns into a huge unsigned value, so the bound check below rejects it too.
    const auto target = static_cast<std::size_t>(database_.targetRestaurant);
    return target < database_.restaurant.size() &&
           static_cast<int>(database_.restaurant[target].kitchen.size()) >= LastBarrierFloor();
}

int RestaurantChain::Finished() const {
    return static_cast<int>(
        std::count_if(database_.restaurant.begin(), database_.restaurant.end(),
                      [this](const Restaurant& restaurant) { return IsFinished(restaurant); }));
}

double RestaurantChain::LastingMultiplier() const {
    return economy::RestaurantConfiguration::LastingMultiplier(configuration_, Finished());
}

bool RestaurantChain::CanSwitchTo(int index) const {
    // A save may hold more restaurants than the content lists; those beyond the list can't be
    // entered.
    const std::size_t open =
        std::min(database_.restaurant.size(), configuration_.restaurants.size());
    return index >= 0 && static_cast<std::size_t>(index) < open &&
           index != database_.targetRestaurant;
}

bool RestaurantChain::Switch(int index, engine::WallTime now) {
    if (!CanSwitchTo(index)) {
        return false;
    }
    const auto left = static_cast<std::size_t>(database_.targetRestaurant);
    if (left < database_.restaurant.size()) {
        Restaurant& leaving = database_.restaurant[left];
        // Must come before database_.cash is overwritten. With 500 in view and 80 parked, the
        // record left gets 500 and 80 comes into view.
        leaving.cash = database_.cash;
        leaving.dateTime = engine::TimeText::Format(now);
    }
    Restaurant& coming = database_.restaurant[static_cast<std::size_t>(index)];
    database_.cash = coming.cash;
    // Cleared so the same cash isn't held both in view and in the record.
    coming.cash = 0.0;
    database_.targetRestaurant = index;
    return true;
}

bool RestaurantChain::OpenNextIfFinished(engine::WallTime now) {
    // The count of saved restaurants is also the index of the one to open; 0 is ruled out before
    // next - 1 is used.
    const std::size_t next = database_.restaurant.size();
    if (next == 0 || next >= configuration_.restaurants.size() ||
        !IsFinished(database_.restaurant[next - 1])) {
        return false;
    }
    Restaurant opened = NewRestaurant(configuration_, engine::TimeText::Format(now));
    opened.cash = configuration_.restaurants[next].startCash;
    database_.restaurant.push_back(std::move(opened));
    engine::Log::Current().Info("RestaurantChain: restaurant " + std::to_string(next) + " opened");
    return true;
}

bool RestaurantChain::IsFinished(const Restaurant& restaurant) const {
    return static_cast<int>(restaurant.kitchen.size()) >= configuration_.kitchen.maxFloor;
}

// With maxFloor 30 and barrierStep 10 this gives 29 / 10 * 10 = 20: a barrier at the top itself
// doesn't count. The step is raised to at least 1 so the division holds.
int RestaurantChain::LastBarrierFloor() const {
    const int step = std::max(configuration_.kitchen.barrierStep, 1);
    return (std::max(configuration_.kitchen.maxFloor - 1, 0) / step) * step;
}

}  // namespace state
