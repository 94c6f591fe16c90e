/*
 * Carries loads from the elevator's stock to the restaurant counter, one coroutine per waiter.
 * Initialize converts the markers into the space the waiter walks in and must run before
 * StartTransport. In each cycle the waiter looks at the stock on arrival, waits out the loading
 * time, takes what is there up to its cap, then hands it to the restaurant's SetCash after a
 * second wait. Several waiters can draw on the same stock, which is why it is read again after
 * loading. The cycle repeats while a manager is seated and otherwise ends at rest.
 */
#include "production/WaiterController.h"

#include <algorithm>

#include "economy/GameUtilities.h"
#include "engine/TaskScheduler.h"
#include "engine/TaskWaits.h"
#include "managers/slot/ManagerController.h"
#include "production/ElevatorController.h"
#include "production/RestaurantController.h"
#include "production/Walk.h"

namespace production {

namespace {

// A marker's place in the space `walker` walks in.
engine::Vec3 InSpaceOf(const engine::Node& walker, const engine::Node* marker) {
    // An unwired marker yields the waiter's own place, so a walk to it covers no distance.
    if (!marker) {
        return walker.position;
    }
    const engine::Node* space = walker.Parent();
    return space ? space->PointToLocal(marker->WorldPosition()) : marker->WorldPosition();
}

}  // namespace

WaiterController::WaiterController(engine::TaskScheduler& tasks)
    : tasks_(tasks), time_(&tasks.Time()) {}

void WaiterController::Initialize(ElevatorController* elevator, RestaurantController& restaurant) {
    elevatorController = elevator;
    restaurantController = &restaurant;
    if (!myselfTransform) {
        myselfTransform = &GetNode();
    }
    if (!animatorTransform) {
        animatorTransform = animator ? &animator->GetNode() : &GetNode();
    }
    // Relies on the restaurant having placed the waiter already; each cycle ends here.
    restingPosition = myselfTransform->position;
    gatheringPoint = InSpaceOf(*myselfTransform, restaurant.gatheringPoint);
    exploitedPoint = InSpaceOf(*myselfTransform, restaurant.exploitedPoint);
    ShowCarried(false);
}

void WaiterController::StartTransport() {
    // isIdle turns true again only when a cycle ends, so a start during one is ignored.
    if (isIdle) {
        tasks_.Start(Transport());
    }
}

void WaiterController::ApplyAnimationSpeed(std::string_view clip, float speed) {
    // Only the two walking clips set a speed; how long handling takes comes from HandlingTime.
    if (clip == kWalk || clip == kCarry) {
        walkingSpeed = restaurantController->restaurantProperties.walkingSpeed * speed * movement;
    }
    if (animator) {
        animator->SetSpeed(speed);
        animator->Play(clip, true);
    }
}

engine::Task WaiterController::Transport() {
    // The multipliers are read as each step begins: a skill that starts mid-cycle speeds up
    // the next walk or handling, not the one under way.
    const managers::BoostController& boost = restaurantController->boostController;
    for (;;) {
        isIdle = false;
        ApplyAnimationSpeed(kWalk, boost.walkingSpeedBoost);
        // Cleared for each round, because the way back uses it to tell a loaded waiter from one
        // that found nothing.
        totalCashTransfer = 0.0;
        co_await Walk::To(myselfTransform, exploitedPoint, &walkingSpeed, time_);

        // An empty stock skips the loading, and the waiter turns back without a load.
        cashBeforeTransfer = ElevatorStock();
        if (cashBeforeTransfer > 0.0) {
            // Paired with the Process(-1) below, which also runs when the stock has emptied during
            // the wait.
            elevatorController->Process(1);
            ApplyAnimationSpeed(kHandle, 1.0f);
            // The wait is for what the waiter could take now: with 500 in stock and a cap of 200,
            // it is the time for 200.
            loadingTime = HandlingTime(std::min(cashBeforeTransfer, Cap()));
            co_await engine::Seconds(static_cast<double>(loadingTime));
            // Another waiter may have taken from the stock meanwhile, or the cabin added to it.
            cashAfterTransfer = ElevatorStock();
            if (cashAfterTransfer > 0.0) {
                // Limited afresh by the stock left after the wait. With a cap of 200 and 300 in
                // stock on arrival, a colleague taking 250 meanwhile leaves a load of 50.
                totalCashTransfer = std::min(cashAfterTransfer, Cap());
                // The negative amount takes the load out of the stock. There is no wait between
                // reading the stock and this call, so two waiters cannot claim the same food.
                elevatorController->SetCash(-totalCashTransfer);
                carrying_ = true;
                if (cashText) {
                    economy::GameUtilities::String::ToText(
                        *cashText, economy::GameUtilities::Currencies::Convert(totalCashTransfer));
                }
                ShowCarried(true);
            }
            elevatorController->Process(-1);
        }

        TurnAround();
        // The carrying clip is only for a waiter with a load; both clips use the same speed
        // formula.
        ApplyAnimationSpeed(totalCashTransfer > 0.0 ? kCarry : kWalk, boost.walkingSpeedBoost);
        co_await Walk::To(myselfTransform, gatheringPoint, &walkingSpeed, time_);

        if (totalCashTransfer > 0.0) {
            ApplyAnimationSpeed(kHandle, 1.0f);
            // Worked out from the load actually taken and the boost of this moment, so it can
            // differ from the loading time.
            co_await engine::Seconds(static_cast<double>(HandlingTime(totalCashTransfer)));
            restaurantController->SetCash(totalCashTransfer);
            // Cleared once the restaurant has been paid, so the load counts as carried throughout
            // the handling.
            carrying_ = false;
            if (cashText) {
                economy::GameUtilities::String::ToText(*cashText, "");
            }
            ShowCarried(false);
        }

        TurnAround();
        ApplyAnimationSpeed(kWalk, boost.walkingSpeedBoost);
        co_await Walk::To(myselfTransform, restingPosition, &walkingSpeed, time_);

        // Checked only back at the resting spot, so a manager leaving midway does not strand a
        // load.
        const managers::ManagerController* manager = restaurantController->managerController;
        if (!manager || !manager->hasManager) {
            break;
        }
    }
    // Resting keeps the playback speed of the last walk.
    if (animator) {
        animator->Play(kRest, true);
    }
    // Last step of the cycle: from here on StartTransport can begin a new one.
    isIdle = true;
}

void WaiterController::TurnAround() {
    float& yaw = animatorTransform->yaw;
    // Half a turn that keeps angles from 0 up to 360 in range: 0 becomes 180, and 180 becomes 0
    // again.
    yaw = yaw >= 180.0f ? yaw - 180.0f : yaw + 180.0f;
}

// Read anew at each use: a load of 100 per waiter with an expansion boost of 2 gives 200.
double WaiterController::Cap() const {
    return restaurantController->restaurantProperties.loadPerWaiter *
           static_cast<double>(restaurantController->boostController.loadExpansionBoost);
}

double WaiterController::ElevatorStock() const {
    // Without an elevator the stock counts as 0. Transport then never enters the loading branch,
    // which uses the elevator pointer unchecked.
    return elevatorController ? elevatorController->Stock() : 0.0;
}

// An amount of 300 at a loading speed of 50 and a boost of 2 takes 300 / 100 = 3 seconds.
float WaiterController::HandlingTime(double amount) const {
    const double rate =
        restaurantController->restaurantProperties.loadingSpeed *
        static_cast<double>(restaurantController->boostController.loadingSpeedBoost);
    return static_cast<float>(amount / rate);
}

void WaiterController::RedrawTexts() {
    // Only a carried load has a text to renew; otherwise the label stays as it is.
    if (carrying_ && cashText) {
        economy::GameUtilities::String::ToText(
            *cashText, economy::GameUtilities::Currencies::Convert(totalCashTransfer));
    }
}

void WaiterController::ShowCarried(bool shown) {
    if (cashText) {
        cashText->GetNode().SetShown(shown);
    }
}

}  // namespace production
