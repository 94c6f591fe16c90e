/*
 * Plays out the work of a single cook as one coroutine: walk to the stove, cook, carry the load to
 * the pick-up point, add it to the floor's stock and walk back. Initialize must come before
 * StartWorking, because it stores the floor and the three positions the cycle walks between.
 * Speeds and capacity are not copied at that time but read from the floor during the cycle, so
 * upgrades and boosts take effect while it runs.
 */
#include "production/TransporterController.h"

#include "engine/TaskScheduler.h"
#include "engine/TaskWaits.h"
#include "managers/slot/ManagerController.h"
#include "production/KitchenController.h"
#include "production/Walk.h"

namespace production {

TransporterController::TransporterController(engine::TaskScheduler& tasks)
    : tasks_(tasks), time_(&tasks.Time()) {}

void TransporterController::Initialize(KitchenController& floor) {
    kitchenController = &floor;
    if (!myselfTransform) {
        myselfTransform = &GetNode();
    }
    if (!animatorTransform) {
        animatorTransform = animator ? &animator->GetNode() : &GetNode();
    }
    // The floor has already placed the cook, so its present position is where it returns after
    // each load.
    restingPosition = myselfTransform->position;
    exploitedPoint = floor.exploitedPoint->position;
    gatheringPoint = floor.gatheringPoint->position;
}

void TransporterController::StartWorking() {
    if (isIdle) {
        tasks_.Start(Working());
    }
}

// Works for any clip, but only the walking and cooking clips change a value; resting just plays.
void TransporterController::ApplyAnimationSpeed(std::string_view clip, float speed) {
    const economy::KitchenProperties& properties = kitchenController->kitchenProperties;
    if (clip == kWalk || clip == kCarry) {
        walkingSpeed = properties.walkingSpeed * speed * movement;
    } else if (clip == kCook) {
        // A capacity of 100 at a working speed of 20 and a boost of 2 takes 100 / (20 * 2) = 2.5
        // seconds.
        cookingTime = static_cast<float>(properties.transporterCapacity /
                                         (properties.workingSpeed * static_cast<double>(speed)));
    }
    if (animator) {
        animator->SetSpeed(speed);
        animator->Play(clip, true);
    }
}

engine::Task TransporterController::Working() {
    // The multipliers are read as each step begins: a skill that starts mid-cycle speeds up
    // the next walk or cooking, not the one under way.
    const managers::BoostController& boost = kitchenController->boostController;
    for (;;) {
        isIdle = false;
        ApplyAnimationSpeed(kWalk, boost.walkingSpeedBoost);
        co_await Walk::To(myselfTransform, exploitedPoint, &walkingSpeed, time_);

        ApplyAnimationSpeed(kCook, boost.cookingSpeedBoost);
        co_await engine::Seconds(static_cast<double>(cookingTime));
        // Set only after the wait, so a load still cooking is not counted as in transit.
        carrying_ = true;

        TurnAround();
        ApplyAnimationSpeed(kCarry, boost.walkingSpeedBoost);
        co_await Walk::To(myselfTransform, gatheringPoint, &walkingSpeed, time_);

        TurnAround();
        // The capacity of the moment: an upgrade during the cycle counts for this load.
        kitchenController->SetCash(kitchenController->kitchenProperties.transporterCapacity);
        // No wait lies between this and SetCash, so the load passes from transit to stock in one
        // step of the cycle.
        carrying_ = false;
        ApplyAnimationSpeed(kWalk, boost.walkingSpeedBoost);
        co_await Walk::To(myselfTransform, restingPosition, &walkingSpeed, time_);

        // Asked once per cycle: a cook whose manager leaves midway still finishes the load and
        // walks home.
        const managers::ManagerController* manager = kitchenController->managerController;
        if (!manager || !manager->hasManager) {
            break;
        }
    }
    ApplyAnimationSpeed(kRest, 1.0f);
    // Cleared for a new start only here, at the end; until then StartWorking is ignored.
    isIdle = true;
}

void TransporterController::TurnAround() {
    float& yaw = animatorTransform->yaw;
    // Keeps an angle from 0 up to 360 within that range: 270 becomes 90, and 90 becomes 270. Two
    // turns per cycle restore the starting direction.
    yaw = yaw >= 180.0f ? yaw - 180.0f : yaw + 180.0f;
}

}  // namespace production
