#pragma once
// The tables a designer reads while balancing: per level of a station its prices, what a sum
// of cash buys, its bonuses and every property; per floor its cash and diamond price. Written
// as CSV with doubles in 17 significant digits so a spreadsheet reads them back exactly.

#include <ostream>

#include "economy/Enumerations.h"
#include "economy/GameProcess.h"

namespace tool {

struct StationTableOptions {
    economy::Location location = economy::Location::Kitchen;
    int floor = 0;
    int firstLevel = 1;
    int lastLevel = 1;
    double cash = 0.0;
    float distance = 2.0f;
};

class BalanceTable {
public:
    explicit BalanceTable(const economy::GameProcess& process) : process_(process) {}

    void WriteStation(std::ostream& out, const StationTableOptions& options) const;
    void WriteFloors(std::ostream& out, double idleCash) const;

private:
    void WriteProperties(std::ostream& out, const StationTableOptions& options, int level) const;

    const economy::GameProcess& process_;
};

}  // namespace tool
