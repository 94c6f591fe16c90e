#pragma once
// Finds the seat a manager sits in from its record alone: the restaurant's or the elevator's,
// or for a kitchen manager the seat of the floor it was put on. The card and the overview row
// act on a manager this way, without knowing the station that shows them.

#include "managers/slot/ManagerController.h"
#include "state/Database.h"
#include "state/GameManager.h"

namespace managers {

class ManagerSlots {
public:
    // The seat that holds this very record; null when it sits in none (not assigned, a floor
    // that does not exist, or a seat holding someone else).
    static ManagerController* Of(state::GameManager& game, const state::ManagerProfile& profile);
};

}  // namespace managers
