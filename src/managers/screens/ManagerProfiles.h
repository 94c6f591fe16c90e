#pragma once
// Turns a freshly drawn manager into the save record's profile: the draw's price, station
// kind, grade and skill, everything else as a new hire starts (not seated, skill Ready).

#include "economy/Enumerations.h"
#include "economy/GameProcess.h"
#include "economy/ManagerDraw.h"
#include "state/Database.h"

namespace managers {

class ManagerProfiles {
public:
    static state::ManagerProfile FromDraw(const economy::ManagerDraw& draw);

    // A new manager drawn on the process's game random source.
    static state::ManagerProfile GetManagerProfile(const economy::GameProcess& process,
                                                   economy::Location location, double price,
                                                   bool noJunior);
};

}  // namespace managers
