/*
 * Steers a pooled coin along its waypoints by repeated spherical interpolation. Init must load a
 * path before Update does anything; each Update moves the node by a share of the remaining way,
 * steps to the next waypoint once near, and despawns the coin after the last. OnHidden clears the
 * state, so a reused coin waits for its next Init.
 */
#include "production/CoinItem.h"

#include <algorithm>
#include <cmath>

#include "engine/Movement.h"
#include "engine/Node.h"
#include "production/ObjectPool.h"
#include "shell/SoundManager.h"

namespace production {

namespace {

constexpr float kNoLength = 1e-6f;
constexpr float kNoAngle = 1e-5f;

engine::Vec3 Lerp(engine::Vec3 from, engine::Vec3 to, float t) {
    return from + (to - from) * t;
}

float Dot(engine::Vec3 a, engine::Vec3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// A unit vector at right angles to `unit`, in the canvas plane unless `unit` points out of it.
engine::Vec3 Perpendicular(engine::Vec3 unit) {
    engine::Vec3 side{-unit.y, unit.x, 0.0f};
    if (side.Length() < kNoLength) {
        side = {0.0f, -unit.z, unit.y};
    }
    return side * (1.0f / side.Length());
}

}  // namespace

void CoinItem::Init(std::span<const engine::Vec3> waypoints, double amount) {
    path.assign(waypoints.begin(), waypoints.end());
    cash = amount;
    nodeIndex = 0;
    // An empty path must leave the coin idle, since Update indexes path before checking its size.
    movement = !path.empty();
}

void CoinItem::Update(double dt) {
    if (!movement) {
        return;
    }
    const engine::Vec3 node = path[static_cast<std::size_t>(nodeIndex)];
    engine::Node& self = GetNode();
    // The share is taken of what remains, so the coin slows as it nears: at 6 per second and a
    // 1/60 s frame, t is 0.1. A frame longer than 1/6 s lands on the waypoint itself.
    const engine::Vec3 position =
        Slerp(self.WorldPosition(), node, static_cast<float>(dt) * movementSpeed);
    self.SetWorldPosition(position);
    if (engine::Movement::Distance(position, node) >= kReached) {
        return;
    }
    ++nodeIndex;
    if (static_cast<std::size_t>(nodeIndex) >= path.size()) {
        movement = false;
        shell::SoundManager::Instance().Play("Cash");
        ObjectPool::Despawn(self);
    }
}

void CoinItem::OnHidden() {
    cash = 0.0;
    nodeIndex = 0;
    movement = false;
}

engine::Vec3 CoinItem::Slerp(engine::Vec3 from, engine::Vec3 to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    if (t == 0.0f) {
        return from;
    }
    if (t == 1.0f) {
        return to;
    }
    const float fromLength = from.Length();
    const float toLength = to.Length();
    if (fromLength < kNoLength || toLength < kNoLength) {
        return Lerp(from, to, t);
    }
    const engine::Vec3 fromUnit = from * (1.0f / fromLength);
    const engine::Vec3 toUnit = to * (1.0f / toLength);
    // Rounding can push the product of two unit vectors just past 1, where acos returns NaN.
    const float cosine = std::clamp(Dot(fromUnit, toUnit), -1.0f, 1.0f);
    const float angle = std::acos(cosine);
    if (angle < kNoAngle) {
        return Lerp(from, to, t);
    }
    // The direction in the plane of both, at right angles to `from`.
    engine::Vec3 side = toUnit - fromUnit * cosine;
    const float sideLength = side.Length();
    side = sideLength < kNoLength ? Perpendicular(fromUnit) : side * (1.0f / sideLength);
    const float turned = angle * t;
    const engine::Vec3 direction = fromUnit * std::cos(turned) + side * std::sin(turned);
    // Length is blended apart from direction: from 100 to 200 at t = 0.1 gives 110.
    return direction * (fromLength + (toLength - fromLength) * t);
}

}  // namespace production
