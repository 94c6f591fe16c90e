/*
 * Works out the tower's vertical positions from the child count of the kitchens container and from
 * whether the barrier shows a panel. Build binds the world's nodes and measures the fixed heights;
 * Update compares both inputs with those of the last pass and calls Arrange only when one has
 * changed. Y grows downwards, and floors and street are placed by their middles.
 */
#include "app/TowerLayout.h"

#include <algorithm>

#include "app/Layout.h"
#include "engine/Picture.h"

namespace app {

TowerLayout& TowerLayout::Build(Screens& screens, engine::Node& root, engine::Label** sign) {
    engine::Node& world = screens.Build("World", root);
    auto& layout = world.AddComponent<TowerLayout>();
    engine::Picture* street = nullptr;
    engine::Label* name = nullptr;
    if (!screens.Bind(world, ScreenBindings()
                                 .Field("stack", layout.content)
                                 .Field("tower", layout.top)
                                 .Field("kitchens", layout.kitchens)
                                 .Field("street", street)
                                 .Field("sign", sign ? *sign : name))) {
        // The measurements below dereference kitchens and street, which a failed binding can leave
        // null.
        return layout;
    }
    layout.aboveFloors = layout.kitchens->position.y;
    layout.belowFloors = street->GetNode().size.y;
    layout.floorHeight = Layout::kFloorHeight;
    return layout;
}

void TowerLayout::Update(double) {
    if (kitchens &&
        (kitchens->ChildCount() != arrangedChildren_ || BarrierSlot() != arrangedSlot_)) {
        Arrange();
    }
}

void TowerLayout::Arrange() {
    if (!content || !top || !kitchens) {
        return;
    }
    const int children = kitchens->ChildCount();
    const int floors = std::max(children - 1, 0);
    const float slot = BarrierSlot();
    for (int i = 1; i < children; ++i) {
        // The last child is floor 0, at the top.
        const int fromTop = children - 1 - i;
        // With three floors of 150, child 3 lands at 75, child 2 at 225 and child 1 at 375.
        kitchens->Child(i)->position.y = floorHeight * (static_cast<float>(fromTop) + 0.5f);
    }
    if (children > 0) {
        engine::Node& street = *kitchens->Child(0);
        street.position.y = floorHeight * static_cast<float>(floors) + slot + street.size.y / 2;
        if (barrier) {
            // Measured from the street's middle, this centres the barrier in the slot directly
            // above the street's top edge.
            barrier->position.y = -(street.size.y + barrierHeight) / 2;
        }
    }
    const float height =
        aboveFloors + floorHeight * static_cast<float>(floors) + slot + belowFloors;
    const float viewport = content->Parent() ? content->Parent()->size.y : height;
    // A short tower still fills the viewport, so the content is never smaller than its parent.
    content->size.y = std::max(height, viewport);
    top->position.y = -content->size.y / 2;
    // The remembered count starts at -1, which no child count equals, so the first Update sees a
    // change.
    arrangedChildren_ = children;
    arrangedSlot_ = slot;
}

float TowerLayout::BarrierSlot() const {
    if (!barrier) {
        return 0.0f;
    }
    for (int i = 0; i < barrier->ChildCount(); ++i) {
        if (barrier->Child(i)->IsShown()) {
            return barrierHeight;
        }
    }
    return 0.0f;
}

}  // namespace app
