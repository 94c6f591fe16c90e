#include "app/ElevatorShaft.h"

#include <algorithm>
#include <string>

#include "app/Widgets.h"
#include "engine/Node.h"
#include "engine/Picture.h"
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
    const std::string sprite = SegmentSprite();
    for (int i = floors_; i < floors; ++i) {
        const float y = floorHeight * (static_cast<float>(i) + 0.5f);
        Widgets::Image(*segments, "Floor" + std::to_string(i + 1), sprite, {0, y, 0},
                       {kWidth, floorHeight});
    }
    floors_ = std::max(floors_, floors);
    if (tapArea) {
        const float length = aboveFloors + floorHeight * static_cast<float>(floors_);
        tapArea->size = {kWidth, length};
        tapArea->position.y = length / 2 - aboveFloors;
    }
}

// A floor's segment is drawn as the shaft's first one is, in the restaurant's look.
std::string ElevatorShaft::SegmentSprite() const {
    if (segments && segments->ChildCount() > 0) {
        if (const auto* picture = segments->Child(0)->GetComponent<engine::Picture>()) {
            return picture->Sprite();
        }
    }
    return std::string(kSegmentSprite);
}

int ElevatorShaft::CountFloors() const {
    int floors = 0;
    for (int i = 0; i < kitchens->ChildCount(); ++i) {
        if (kitchens->Child(i)->GetComponentInChildren<state::KitchenStation>()) {
            ++floors;
        }
    }
    return floors;
}

}  // namespace app
