#include "engine/Movement.h"

namespace engine {

namespace {

// Rounding in current + offset * ratio can land a hair past the target on one axis; pull it
// back so a mover never passes its target.
float NotPast(float moved, float current, float target) {
    if (current <= target) {
        return moved > target ? target : moved;
    }
    return moved < target ? target : moved;
}

}  // namespace

Vec3 Movement::MoveTowards(Vec3 current, Vec3 target, float maxStep) {
    if (!(maxStep > 0.0f)) {
        return current;
    }
    const Vec3 offset = target - current;
    const float distance = offset.Length();
    if (distance <= maxStep) {
        return target;
    }
    const Vec3 moved = current + offset * (maxStep / distance);
    return {NotPast(moved.x, current.x, target.x), NotPast(moved.y, current.y, target.y),
            NotPast(moved.z, current.z, target.z)};
}

float Movement::Distance(Vec3 a, Vec3 b) {
    return (b - a).Length();
}

}  // namespace engine
