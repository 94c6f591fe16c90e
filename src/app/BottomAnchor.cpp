/*
 * Re-places the node only when its height changes: bottom 0 and height 58 give y -29.
 */
#include "app/BottomAnchor.h"

#include "engine/Node.h"

namespace app {

void BottomAnchor::Update(double) {
    if (GetNode().size.y != placedHeight_) {
        Apply();
    }
}

void BottomAnchor::Apply() {
    engine::Node& node = GetNode();
    node.position.y = bottom - node.size.y / 2;
    placedHeight_ = node.size.y;
}

}  // namespace app
