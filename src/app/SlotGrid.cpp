#include "app/SlotGrid.h"

#include <string>
#include <utility>

#include "engine/Node.h"

namespace app {

// A handful of slots: cheaper to place them every frame than to track what changed.
void SlotGrid::Update(double) {
    Arrange();
}

void SlotGrid::Arrange() {
    engine::Node& container = GetNode();
    const int count = container.ChildCount();
    const int perRow = columns > 0 ? columns : 1;
    // The first row hangs from the container's top edge, centred across it.
    const int firstRow = count < perRow ? count : perRow;
    for (int i = 0; i < count; ++i) {
        engine::Node& child = *container.Child(i);
        const int column = i % perRow;
        const int row = i / perRow;
        const float left = -cell.x * static_cast<float>(firstRow - 1) / 2.0f;
        child.position.x = left + cell.x * static_cast<float>(column);
        child.position.y = -container.size.y / 2.0f + cell.y * (static_cast<float>(row) + 0.5f);
        if (!numberedName.empty()) {
            std::string name = numberedName + std::to_string(i + 1);
            if (child.Name() != name) {
                child.SetName(std::move(name));
            }
        }
    }
}

}  // namespace app
