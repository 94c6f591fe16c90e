#pragma once
// The manager seat of one station, as the hub sees it: whether someone runs the station, and
// putting a saved manager into the seat when the game starts. The station's own slot
// component implements it.

#include "state/Database.h"

namespace state {

class ManagerSlot {
public:
    virtual ~ManagerSlot() = default;

    virtual bool HasManager() const = 0;
    // The manager in the seat (the save record's own profile); null when the seat is empty.
    virtual ManagerProfile* Seated() const = 0;

    // Keeps `profile` (the save record's own entry, so skill timers are saved with it), catches
    // its timers up with the wall clock and starts the station.
    virtual void Assign(ManagerProfile& profile) = 0;
};

}  // namespace state
