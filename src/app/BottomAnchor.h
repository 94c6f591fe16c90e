#pragma once
// Keeps a bar's bottom edge where it is while something else changes its height: a node's box
// is centred on its pivot, so the pivot follows half of every change. Used by fill bars that
// grow upwards, such as the elevator cabin's load.

#include "engine/Component.h"

namespace app {

class BottomAnchor : public engine::Component {
public:
    // The bottom edge in the parent's space.
    float bottom = 0.0f;

    void Update(double dt) override;
    // Places the node now.
    void Apply();

private:
    float placedHeight_ = -1.0f;
};

}  // namespace app
