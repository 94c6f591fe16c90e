#pragma once
// Lays a container's children out in rows of equal cells, in child order, as slots come and
// go: the inventory's item slots. Children made from one template share its name, so the grid
// also numbers them ("Slot1", "Slot2", ...) to give each a path of its own.

#include <string>

#include "engine/Component.h"
#include "engine/Vec2.h"

namespace app {

class SlotGrid : public engine::Component {
public:
    int columns = 3;
    // Centre to centre.
    engine::Vec2 cell{140.0f, 170.0f};
    // Children are renamed to this and their number from 1; empty keeps their names.
    std::string numberedName;

    void Update(double dt) override;
    // Lays the children out now.
    void Arrange();
};

}  // namespace app
