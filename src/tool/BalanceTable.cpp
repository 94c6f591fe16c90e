/*
 * Writes the balancing numbers held by a GameProcess as CSV on a stream. WriteStation prints a
 * header whose tail depends on the location, then one row per level: it starts the row with prices
 * and bonuses, WriteProperties finishes it, and WriteStation ends the line. WriteFloors is a
 * separate table and needs only the idle income. Nothing is checked here: the caller supplies
 * levels and floors that the process accepts.
 */
#include "tool/BalanceTable.h"

#include <fmt/format.h>
#include <fmt/ostream.h>

namespace tool {

namespace {

using economy::Location;

// Enough digits that every double reads back to itself.
std::string Exact(double value) {
    // The g format drops trailing zeros, so 100 prints as 100 while 0.1 prints as
    // 0.10000000000000001.
    return fmt::format("{:.17g}", value);
}

// The names must match, in number and order, the values WriteProperties prints for the same
// location; a column added to one has to be added to the other.
const char* PropertyHeader(Location location) {
    switch (location) {
        case Location::Kitchen:
            return "transporter,walkingSpeed,workingSpeed,totalExtraction,transporterCapacity";
        case Location::Elevator:
            return "load,loadingSpeed,transportation,movementSpeed";
        case Location::Restaurant:
            return "waiter,loadingSpeed,loadPerWaiter,transportation,walkingSpeed";
    }
    return "";
}

}  // namespace

// Both ends of the level range are included; a first level above the last leaves just the header.
void BalanceTable::WriteStation(std::ostream& out, const StationTableOptions& options) const {
    fmt::print(out, "level,price1,price10,maxFromCash,nextBonus,diamondBonus,{}\n",
               PropertyHeader(options.location));
    const Location location = options.location;
    // Elevator and restaurant are priced with floor 0, whatever options.floor holds.
    const int floor = location == Location::Kitchen ? options.floor : 0;
    for (int level = options.firstLevel; level <= options.lastLevel; ++level) {
        // The row stops after a comma so that WriteProperties can go on with it.
        fmt::print(out, "{},{},{},{},{},{},", level,
                   Exact(process_.GetUpgradePrice(level, 1, 0, location, floor)),
                   Exact(process_.GetUpgradePrice(level, 10, 0, location, floor)),
                   process_.GetMaxUpgradeLevel(options.cash, 0, level, location, floor),
                   process_.GetNextBonusAtLevel(level, location),
                   process_.GetDiamondBonus(level + 1, level, location));
        WriteProperties(out, options, level);
        out << '\n';
    }
}

void BalanceTable::WriteProperties(std::ostream& out, const StationTableOptions& options,
                                   int level) const {
    switch (options.location) {
        case Location::Kitchen: {
            const auto p =
                process_.GetKitchenProperties(options.distance, options.floor, level, 1.0f);
            fmt::print(out, "{},{},{},{},{}", p.transporter, Exact(p.walkingSpeed),
                       Exact(p.workingSpeed), Exact(p.totalExtraction),
                       Exact(p.transporterCapacity));
            break;
        }
        case Location::Elevator: {
            const auto p = process_.GetElevatorProperties(options.distance, level);
            fmt::print(out, "{},{},{},{}", Exact(p.load), Exact(p.loadingSpeed),
                       Exact(p.transportation), Exact(p.movementSpeed));
            break;
        }
        case Location::Restaurant: {
            const auto p = process_.GetRestaurantProperties(options.distance, level);
            fmt::print(out, "{},{},{},{},{}", p.waiter, Exact(p.loadingSpeed),
                       Exact(p.loadPerWaiter), Exact(p.transportation), Exact(p.walkingSpeed));
            break;
        }
    }
}

// Floors run from 0 to maxFloor - 1. The overload of GetFloorPrice that takes the idle income
// gives the diamond price, the other one the cash price.
void BalanceTable::WriteFloors(std::ostream& out, double idleCash) const {
    out << "floor,cashPrice,diamondPrice\n";
    const int floors = process_.configuration.kitchen.maxFloor;
    for (int floor = 0; floor < floors; ++floor) {
        fmt::print(out, "{},{},{}\n", floor, Exact(process_.GetFloorPrice(floor)),
                   process_.GetFloorPrice(floor, idleCash));
    }
}

}  // namespace tool
