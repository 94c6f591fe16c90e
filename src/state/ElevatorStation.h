#pragma once
// The elevator as the hub sees it: built from its saved record and the list of floors it
// serves, asked for its throughput, holding a manager slot, and started for the first floor.
// The elevator controller implements it.

#include <vector>

#include "engine/Component.h"
#include "state/Database.h"
#include "state/KitchenStation.h"
#include "state/ManagerSlot.h"

namespace state {

class ElevatorStation : public engine::Component {
public:
    // Keeps both references. `floors` is the game manager's own floor list, not a copy, so a
    // floor unlocked later is visited too; the game manager outlives the elevator.
    virtual void Initialize(ElevatorData& data, const std::vector<KitchenStation*>& floors) = 0;

    // Amount moved per second over a whole trip (its elevatorProperties.transportation).
    virtual double Transportation() const = 0;
    // Food in the cabin: taken from the floors, not yet unloaded at the top.
    virtual double InTransit() const { return 0.0; }

    virtual ManagerSlot& Manager() = 0;

    // Starts a trip unless one is under way or there is no floor yet.
    virtual void StartTransport() = 0;

    // Shows the hint of the elevator tutorial step (a floor asks once it has stock).
    virtual void Tutorial_3() = 0;
};

}  // namespace state
