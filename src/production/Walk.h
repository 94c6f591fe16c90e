#pragma once
// The one way workers and the cabin move: each frame a step of (frame time x speed) straight
// towards a point of the mover's parent space, landing on it rather than passing it. Arrival
// is checked before each step, so a walk ends in the frame after its last step.

#include "engine/LoopTime.h"
#include "engine/Node.h"
#include "engine/Task.h"
#include "engine/Vec3.h"

namespace production {

class Walk {
public:
    // Below this squared distance the mover has arrived.
    static constexpr float kArrived = 1e-10f;

    // `speed` is read each frame, so it must outlive the walk (the walker's own field).
    static engine::Task To(engine::Node* mover, engine::Vec3 target, const float* speed,
                           const engine::LoopTime* time);

    static float SquaredDistance(engine::Vec3 a, engine::Vec3 b);
};

}  // namespace production
