/*
 * Lengthens the elevator shaft as floors are added. Update compares the container's child count
 * with the last one seen, and Arrange adds the missing segments and stretches the tap area.
 */
#include "app/ElevatorShaft.h"

#include <algorithm>
#include <string>

#include "engine/Node.h"
#include "state/KitchenStation.h"

namespace app {

void ElevatorShaft::Update(double) {
    if (kitchens && kitchens->ChildCount() != seenChildren_) {
        Arrange();
    }
}

void ElevatorShaft::Arrange() {
    if (!kitchens || !segments) {
        return;
    }
    seenChildren_ = kitchens->ChildCount();
    const int floors = CountFloors();
    // Floors are only ever added, so segments are too.
    for (int i = floors_; i < floors; ++i) {
        engine::Node& piece = segment.Instantiate(*segments);
        piece.SetName("Floor" + std::to_string(i + 1));
        piece.position.y = floorHeight * (static_cast<float>(i) + 0.5f);
    }
    floors_ = std::max(floors_, floors);
    if (tapArea) {
        const float length = aboveFloors + floorHeight * static_cast<float>(floors_);
        tapArea->size.y = length;
        // With 200 above and three floors of 150, length is 650 and the centre 125, so the area
        // runs from -200 to 450.
        tapArea->position.y = length / 2 - aboveFloors;
    }
}

int ElevatorShaft::CountFloors() const {
    int floors = 0;
    for (int i = 0; i < kitchens->ChildCount(); ++i) {
        // Children without a kitchen station get no segment.
        if (kitchens->Child(i)->GetComponentInChildren<state::KitchenStation>()) {
            ++floors;
        }
    }
    return floors;
}

}  // namespace app
