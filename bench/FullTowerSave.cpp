/*
 * Builds a late-game save in memory and writes it to a preference store. Make starts from a new
 * database, fills in stations, floors and barrier, then hires managers through the economy
 * formulas with one seeded random source, so the order of the hires decides who is drawn. Store
 * turns the finished database into JSON text under the configured key. The two are separate, so a
 * caller can make a save with one configuration and must pass that same one to Store for the key
 * to match.
 */
#include "FullTowerSave.h"

#include <algorithm>
#include <memory>

#include "economy/GameProcess.h"
#include "engine/PreferenceStore.h"
#include "engine/Random.h"
#include "engine/TimeText.h"
#include "managers/screens/ManagerProfiles.h"
#include "state/DatabaseJson.h"

namespace bench {

namespace {

using economy::Location;

constexpr int32_t kBelowTop = 10;
constexpr uint64_t kDrawSeed = 20240310;

// A hire of `location` at the price its `count`-th hire costs.
state::ManagerProfile Hire(const economy::GameProcess& process, engine::Random& random,
                           Location location, int32_t count) {
    // The count is the number of earlier hires for that location, so the first hire passes 0.
    const double price = process.GetManagerPrice(count, location);
    return managers::ManagerProfiles::FromDraw(
        process.GetManagerProfile(location, price, false, random));
}

// The barrier that stands after `floors` floors: the first multiple of the step not below it.
int32_t NextBarrierFloor(const economy::Configuration& configuration, int32_t floors) {
    // Adding step - 1 before the integer division rounds up: with a step of 5, 30 floors give 34 /
    // 5 * 5 = 30 and 31 give 35. No floors would give 0, which max lifts to the first barrier at
    // 5. The step must be above zero.
    const int32_t step = configuration.kitchen.barrierStep;
    return std::max(step, (floors + step - 1) / step * step);
}

}  // namespace

state::Database FullTowerSave::Make(const economy::Configuration& configuration,
                                    engine::WallTime now, Shape shape) {
    const economy::GameProcess process(configuration);
    engine::Random random(kDrawSeed);
    state::Database database = state::NewDatabase(configuration, now);
    database.cash = 1e21;
    database.diamond = 500;
    database.tutorialCompleted = {1, 2, 3, 4, 5, 6};

    state::Restaurant& restaurant = database.restaurant[0];
    restaurant.elevator.level = configuration.elevator.maxLevel - kBelowTop;
    restaurant.restaurant.level = configuration.restaurant.maxLevel - kBelowTop;
    // A request above the configured maximum is cut: 40 floors with a maximum of 30 builds 30.
    const int32_t floors = std::min(shape.floors, configuration.kitchen.maxFloor);
    for (int32_t floor = 0; floor < floors; ++floor) {
        restaurant.kitchen.push_back({configuration.kitchen.maxLevel - kBelowTop, floor, 0.0});
    }
    restaurant.barrier.nextBarrierFloor = NextBarrierFloor(configuration, floors);

    // Runs on through the seated and the waiting cooks' managers, so each is priced as one hire
    // later than the last. With 30 floors and 5 waiting, the recruitment count ends at 35.
    int32_t kitchenHires = 0;
    for (int32_t floor = 0; floor < floors; ++floor) {
        state::ManagerProfile& seated =
            restaurant.profile.push_back(Hire(process, random, Location::Kitchen, kitchenHires++));
        seated.assign = true;
        seated.kitchenFloor = floor;
    }
    for (const Location station : {Location::Elevator, Location::Restaurant}) {
        restaurant.profile.push_back(Hire(process, random, station, 0)).assign = true;
    }
    for (int32_t i = 0; i < shape.waitingManagers; ++i) {
        restaurant.profile.push_back(Hire(process, random, Location::Kitchen, kitchenHires++));
    }
    restaurant.kitchenRecruitment = kitchenHires;
    restaurant.elevatorRecruitment = 1;
    restaurant.restaurantRecruitment = 1;
    restaurant.dateTime = engine::TimeText::Format(now);
    return database;
}

bool FullTowerSave::Store(const std::filesystem::path& dataDir,
                          const economy::Configuration& configuration,
                          const state::Database& database) {
    std::error_code ignored;
    std::filesystem::create_directories(dataDir, ignored);
    const std::unique_ptr<engine::PreferenceStore> store =
        engine::PreferenceStore::Open(dataDir / "preferences.db");
    // A store that did not open gives false before anything is written.
    return store &&
           store->SetText(configuration.general.dataName, state::DatabaseJson::ToText(database));
}

}  // namespace bench
