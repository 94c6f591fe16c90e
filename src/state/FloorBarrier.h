#pragma once
// The barrier that sells the next kitchen floor, as the hub sees it: started once the stations
// stand, and redrawn after a floor is added. The barrier controller implements it.

namespace state {

class FloorBarrier {
public:
    virtual ~FloorBarrier() = default;

    // Catches the build up with the time away and shows the right panel.
    virtual void Initialize() = 0;

    // Chooses and fills the visible panel again.
    virtual void Refresh() = 0;
};

}  // namespace state
