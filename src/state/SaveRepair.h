#pragma once
// Mends a save that read but holds values the game cannot play: a level past the top or below
// the first, a negative stock or cash, a boost or skill time past its configured length, more
// floors than the tower has, a manager with no free seat, a next barrier that is already
// behind the floors owned, an idle income too large to show. Each mend sets only what the
// game would have set itself and keeps the rest of the save; nothing here guesses.

#include <cstddef>
#include <string>
#include <vector>

#include "economy/Configuration.h"
#include "state/Database.h"

namespace state {

class SaveRepair {
public:
    // The largest idle income kept: above it the amount no longer reads with a suffix, and no
    // tower the balancing file allows earns anywhere near it.
    static constexpr double kLargestIdleCash = 1e93;

    explicit SaveRepair(const economy::Configuration& configuration);

    // Mends `database` in place and says what it did, one line per mend naming the field;
    // empty when the save needed nothing.
    std::vector<std::string> Mend(Database& database) const;

    // Sends back to waiting every seated manager whose seat is missing or already taken by
    // one listed before it. Returns how many.
    static std::size_t UnseatWithoutSeat(Restaurant& restaurant);

private:
    void MendRestaurant(Restaurant& restaurant, const std::string& at,
                        std::vector<std::string>& mends) const;
    void MendFloors(Restaurant& restaurant, const std::string& at,
                    std::vector<std::string>& mends) const;
    void MendTimers(Restaurant& restaurant, const std::string& at,
                    std::vector<std::string>& mends) const;
    void MendBarrier(Restaurant& restaurant, const std::string& at,
                     std::vector<std::string>& mends) const;
    // The most seconds a manager's skill or its cool-down lasts, or -1 when the balancing
    // file has no row for it.
    int32_t LongestSkillTime(const ManagerProfile& profile) const;

    const economy::Configuration& configuration_;
};

}  // namespace state
