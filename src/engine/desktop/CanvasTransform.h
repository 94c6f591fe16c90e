#pragma once
// Where a node's own space lies on the canvas. Nodes only move, scale and turn about the
// vertical axis (which shows as a scale of x, negative when mirrored), so a point maps as
// origin + local * scale, axis by axis. The renderer builds it top-down, parent first.

#include <cmath>
#include <numbers>

#include "engine/Node.h"
#include "engine/Vec2.h"

namespace engine::desktop {

struct CanvasTransform {
    Vec2 origin;
    Vec2 scale{1.0f, 1.0f};

    Vec2 Apply(Vec2 local) const {
        return {origin.x + local.x * scale.x, origin.y + local.y * scale.y};
    }

    // The space of `child`, placed in this one; the same sums as Node::PointToWorld.
    CanvasTransform Child(const Node& child) const {
        const auto facing =
            static_cast<float>(std::cos(double{child.yaw} * std::numbers::pi / 180.0));
        return {Apply({child.position.x, child.position.y}),
                {scale.x * child.scale.x * facing, scale.y * child.scale.y}};
    }
};

}  // namespace engine::desktop
