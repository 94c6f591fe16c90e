#pragma once
// Keeps the tower in shape as floors are added: the floors stack under the restaurant in
// floor order with the street below them, and the world's scrollable content grows to hold
// them. The floor views sit in the kitchens container after its first child (the street),
// newest first, so the last child is floor 0, right under the restaurant. The floor barrier
// hangs from the street (so floors still go in at position 1) and takes a slot of its own
// between the lowest floor and the street while it shows anything.

#include "app/Screens.h"
#include "engine/Component.h"
#include "engine/Label.h"
#include "engine/Node.h"

namespace app {

class TowerLayout : public engine::Component {
public:
    // The world of screens/World.json under `root`, laid out by the layout it returns: the
    // scrolling stack, the tower hung from its top, the floors' container with the street in
    // it, and the restaurant's name on its sign, which goes to `sign` when one is given. A file
    // that does not bind leaves its fault in `screens`' Error() and `top` unset.
    static TowerLayout& Build(Screens& screens, engine::Node& root, engine::Label** sign = nullptr);

    // Wired by the scene: the scrolled content, the anchor at its top edge that everything
    // hangs from, and the kitchens container.
    engine::Node* content = nullptr;
    engine::Node* top = nullptr;
    engine::Node* kitchens = nullptr;
    // Height from the content's top edge to the kitchens container, and of what is below the
    // floors (the street).
    float aboveFloors = 0.0f;
    float belowFloors = 0.0f;
    float floorHeight = 150.0f;
    // The barrier node, a child of the street, and the height of its slot. The slot is
    // taken while one of the barrier's children (its panels) is shown.
    engine::Node* barrier = nullptr;
    float barrierHeight = 0.0f;

    void Update(double dt) override;
    // Lays the floors out now (the scene calls it once it is built).
    void Arrange();

private:
    float BarrierSlot() const;

    int arrangedChildren_ = -1;
    float arrangedSlot_ = -1.0f;
};

}  // namespace app
