#pragma once
// Straight-line movement for walkers, the elevator cabin and flying coins: one step per frame
// towards a target, landing on it exactly instead of passing it.

#include "engine/Vec3.h"

namespace engine {

class Movement {
public:
    // Moves at most `maxStep` towards `target`. Within reach it returns `target` itself, so a
    // loop that waits for arrival by comparing positions ends. A step of zero or less stays.
    static Vec3 MoveTowards(Vec3 current, Vec3 target, float maxStep);

    static float Distance(Vec3 a, Vec3 b);
};

}  // namespace engine
