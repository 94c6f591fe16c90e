#pragma once
// Keeps the elevator shaft as long as the tower: one shaft segment beside every floor view in
// the kitchens container, drawn like the segments declared above them, and the shaft's tap area
// stretched over all of them. It looks again only when the container's children change.

#include <string>
#include <string_view>

#include "engine/Component.h"

namespace engine {
class Node;
}

namespace app {

class ElevatorShaft : public engine::Component {
public:
    static constexpr float kWidth = 90.0f;
    // A segment's art where the shaft has none declared to copy.
    static constexpr std::string_view kSegmentSprite = "world/elevator_shaft";

    // Wired by the elevator view: the floors' container, where segments go (its space has the
    // floors' top edge at y 0), and the tap area's node.
    engine::Node* kitchens = nullptr;
    engine::Node* segments = nullptr;
    engine::Node* tapArea = nullptr;
    // The shaft above the floors (through the restaurant) and one floor's height, in pixels.
    float aboveFloors = 0.0f;
    float floorHeight = 150.0f;

    void Update(double dt) override;
    // Fits the shaft to the floors there are now.
    void Arrange();

    int Floors() const { return floors_; }

private:
    int CountFloors() const;
    std::string SegmentSprite() const;

    int seenChildren_ = -1;
    int floors_ = 0;
};

}  // namespace app
