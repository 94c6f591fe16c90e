#pragma once
// Keeps the elevator shaft as long as the tower: one shaft segment beside every floor view in
// the kitchens container, made from the elevator's declared segment (so in the restaurant's look
// like the segments above them), and the shaft's tap area stretched over all of them. It looks
// again only when the container's children change.

#include "engine/Component.h"
#include "engine/Template.h"

namespace engine {
class Node;
}

namespace app {

class ElevatorShaft : public engine::Component {
public:
    // Wired by the elevator view: the floors' container, where segments go (its space has the
    // floors' top edge at y 0), a segment's template and the tap area's node.
    engine::Node* kitchens = nullptr;
    engine::Node* segments = nullptr;
    engine::Template segment;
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

    int seenChildren_ = -1;
    int floors_ = 0;
};

}  // namespace app
