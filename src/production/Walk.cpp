/*
 * Moves a node towards a fixed target one step per frame, as a coroutine the caller awaits until
 * arrival.
 */
#include "production/Walk.h"

#include "engine/Movement.h"
#include "engine/TaskWaits.h"

namespace production {

engine::Task Walk::To(engine::Node* mover, engine::Vec3 target, const float* speed,
                      const engine::LoopTime* time) {
    // Both sides are squared, so 1e-10 stands for a distance of 1e-5 units. A mover already there
    // finishes without waiting a frame.
    while (SquaredDistance(mover->position, target) >= kArrived) {
        const auto step = static_cast<float>(time->DeltaTime() * static_cast<double>(*speed));
        mover->position = engine::Movement::MoveTowards(mover->position, target, step);
        co_await engine::NextFrame{};
    }
}

float Walk::SquaredDistance(engine::Vec3 a, engine::Vec3 b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    const float dz = a.z - b.z;
    return dx * dx + dy * dy + dz * dz;
}

}  // namespace production
