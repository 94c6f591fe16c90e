#pragma once
// One flying coin of a cash burst: each frame it swings towards its next waypoint, and when it
// reaches the last one it rings and goes back to the pool. The money it stands for was
// credited when the burst was paid, so a coin that never lands loses nothing.

#include <cstdint>
#include <span>
#include <vector>

#include "engine/Component.h"
#include "engine/Vec3.h"

namespace production {

class CoinItem : public engine::Component {
public:
    // Nearer than this to a waypoint, the coin has reached it.
    static constexpr float kReached = 0.1f;

    // The share of the burst's sum this coin stands for.
    double cash = 0.0;
    int32_t nodeIndex = 0;
    bool movement = false;
    // Waypoints in world space (canvas pixels).
    std::vector<engine::Vec3> path;
    // Share of the way to the waypoint covered per second (set on the template).
    float movementSpeed = 6.0f;

    // Starts the coin on `waypoints`, carrying `amount`.
    void Init(std::span<const engine::Vec3> waypoints, double amount);

    void Update(double dt) override;
    // A coin back in the pool carries nothing.
    void OnHidden() override;

    // Spherical interpolation of two points as vectors from the origin: the direction turns
    // by the share `t` (held to 0..1) of the angle between them, the length goes linearly from
    // one to the other. Points in the same direction, or at the origin, move in a straight
    // line; opposite points turn through the canvas plane.
    static engine::Vec3 Slerp(engine::Vec3 from, engine::Vec3 to, float t);
};

}  // namespace production
