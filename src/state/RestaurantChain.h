#pragma once
// The restaurants of a game over its save record: which the content offers, which are open,
// which one is in view, how many are finished and the lasting multiplier that earns them.
// Switching parks the cash of the one in view in its record and puts the other's in view;
// a finished restaurant opens the next with its start cash waiting in its record.

#include <cstdint>
#include <string>
#include <vector>

#include "economy/Configuration.h"
#include "engine/Clock.h"
#include "state/Database.h"

namespace state {

struct RestaurantEntry {
    int index = 0;
    std::string nameId;  // string-table id
    std::string look;    // art set, empty for the first
    int floors = 0;      // kitchens bought
    int maxFloors = 0;
    double idleIncome = 0.0;  // per second, as last computed for that restaurant
    bool open = false;        // exists in the save
    bool current = false;     // in view
    bool finished = false;    // every floor bought
    int opensAfter = -1;      // when !open: the index whose last floor opens it
};

class RestaurantChain {
public:
    // `configuration` is the balancing file's (its list of restaurants); both outlive the
    // chain.
    RestaurantChain(Database& database, const economy::Configuration& configuration)
        : database_(database), configuration_(configuration) {}

    // Every restaurant of the content, open or not, in order.
    std::vector<RestaurantEntry> Entries() const;
    // A second restaurant exists, or the one in view has reached its last barrier.
    bool ButtonShown() const;
    int Finished() const;
    // lastingMultiplier to the power of Finished().
    double LastingMultiplier() const;
    // An open restaurant of the content other than the one in view.
    bool CanSwitchTo(int index) const;
    // Parks the cash of the one in view, stamps its time, puts the other's cash in view.
    bool Switch(int index, engine::WallTime now);
    // After a floor purchase (and at start): opens the next restaurant, with its start cash
    // parked in its record, when the last one opened has every floor.
    bool OpenNextIfFinished(engine::WallTime now);

private:
    bool IsFinished(const Restaurant& restaurant) const;
    // The floor count at which the last barrier below the top stands.
    int LastBarrierFloor() const;

    Database& database_;
    const economy::Configuration& configuration_;
};

}  // namespace state
