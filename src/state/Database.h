#pragma once
// The save record: everything the player has achieved, as plain records whose fields are
// written in the order declared here. The defaults of the fields are those of a new save,
// except the few taken from the balancing configuration and the clock (NewDatabase).
//
// Lists of records that other components point into (floors, managers, items, boosts,
// restaurants) are RecordLists, so a hire, a sale or a used item never moves another entry.

#include <cstdint>
#include <string>
#include <vector>

#include "economy/Configuration.h"
#include "economy/Enumerations.h"
#include "engine/Clock.h"
#include "engine/TimeText.h"
#include "state/RecordList.h"

namespace state {

struct Item {
    int32_t duration = 0;  // s of boost
    int32_t effective = 0;
    int32_t itemCount = 0;
    bool operator==(const Item&) const = default;
};

struct Boost {
    int32_t duration = 0;  // s, the length it was started with
    int32_t effective = 0;
    int32_t remaining = 0;  // s
    bool operator==(const Boost&) const = default;
};

struct BoostData {
    int32_t boostRemaining = 0;  // s of video boost left
    RecordList<Boost> boosts;
    bool operator==(const BoostData&) const = default;
};

struct BarrierData {
    economy::BarrierState state = economy::BarrierState::Locked;
    int32_t unlockRemaining = 0;  // s of build time left
    int32_t nextBarrierFloor = 0;
    bool operator==(const BarrierData&) const = default;
};

struct ElevatorData {
    int32_t level = 1;
    double cash = 0.0;  // waiting at the top for the waiters
    bool operator==(const ElevatorData&) const = default;
};

struct RestaurantData {
    int32_t level = 1;
    bool operator==(const RestaurantData&) const = default;
};

struct KitchenData {
    int32_t level = 1;
    int32_t floor = 0;  // equals its index in the kitchen list
    double cash = 0.0;  // cooked food waiting on the floor
    bool operator==(const KitchenData&) const = default;
};

struct ManagerProfile {
    bool assign = false;
    double price = 0.0;  // paid when hired, the basis of the sale refund
    int32_t kitchenFloor = 0;
    int32_t remainingTime = 0;  // s of the running skill or cool-down
    std::string lastActive;     // time text; empty until the skill first starts
    economy::Location location = economy::Location::Kitchen;
    economy::ManagerSkill skill = economy::ManagerSkill::UpgradeCost;
    economy::ManagerState state = economy::ManagerState::Ready;
    economy::Experience experience = economy::Experience::Junior;
    bool operator==(const ManagerProfile&) const = default;
};

struct FreeCoinData {
    bool free = true;
    int32_t watchAds = 0;
    std::string lastTimeWatchAd;
    std::string lastTimeGetFree;
    bool operator==(const FreeCoinData&) const = default;
};

// Each flag is true when that channel is muted.
struct SoundSetting {
    bool sound = false;
    bool music = false;
    bool operator==(const SoundSetting&) const = default;
};

struct Restaurant {
    double idleCash = 0.0;  // per second, as last computed
    std::string dateTime;   // time text of the last save
    BoostData boost;
    BarrierData barrier;
    ElevatorData elevator;
    RestaurantData restaurant;
    RecordList<KitchenData> kitchen;
    RecordList<ManagerProfile> profile;  // in hiring order
    int32_t kitchenRecruitment = 0;
    int32_t elevatorRecruitment = 0;
    int32_t restaurantRecruitment = 0;
    // The restaurant's cash while another is in view (Database.cash is the one in view's).
    double cash = 0.0;
    bool operator==(const Restaurant&) const = default;
};

struct Database {
    double cash = 0.0;
    int32_t diamond = 0;
    int32_t targetRestaurant = 0;
    RecordList<Item> item;
    std::vector<std::string> nonConsume;  // permanent packs owned
    FreeCoinData freeCashData;
    SoundSetting soundSetting;
    RecordList<Restaurant> restaurant;
    std::vector<int32_t> tutorialCompleted;  // in completion order
    bool operator==(const Database&) const = default;
};

// A restaurant as a new save has it; the first floor is bought at the barrier later.
inline Restaurant NewRestaurant(const economy::Configuration& configuration,
                                const std::string& nowText) {
    Restaurant restaurant;
    restaurant.dateTime = nowText;
    restaurant.barrier.nextBarrierFloor = configuration.kitchen.barrierStep;
    return restaurant;
}

inline Database NewDatabase(const economy::Configuration& configuration, engine::WallTime now) {
    const std::string nowText = engine::TimeText::Format(now);
    Database database;
    database.cash = configuration.general.startCash;
    database.diamond = configuration.general.startDiamond;
    database.freeCashData.lastTimeWatchAd = nowText;
    database.freeCashData.lastTimeGetFree = nowText;
    database.restaurant.push_back(NewRestaurant(configuration, nowText));
    return database;
}

}  // namespace state
