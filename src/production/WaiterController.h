#pragma once
// One waiter of the restaurant: walks from its resting spot to the elevator, takes what it can
// carry from the elevator's stock, brings it to the counter and hands it over, then walks back
// and rests until the restaurant starts it again (or starts over at once while a manager runs
// the restaurant).

#include <string_view>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Task.h"
#include "engine/TaskGroup.h"
#include "engine/TextRedraw.h"
#include "engine/Vec3.h"

namespace engine {
class LoopTime;
class TaskScheduler;
}  // namespace engine

namespace production {

class ElevatorController;
class RestaurantController;

class WaiterController : public engine::Component, public engine::TextRedraw {
public:
    static constexpr std::string_view kWalk = "Run_01";
    static constexpr std::string_view kHandle = "Idle_02";
    static constexpr std::string_view kCarry = "Run_02";
    static constexpr std::string_view kRest = "Idle_01";

    // The scheduler runs the work cycle; it must outlive the waiter.
    explicit WaiterController(engine::TaskScheduler& tasks);

    // Wired by the waiter's template: the figure, the node it turns on (the figure's node, or
    // the waiter's own when there is no figure) and the node that walks (the waiter's own).
    engine::SkeletonAnimation* animator = nullptr;
    engine::Node* animatorTransform = nullptr;
    engine::Node* myselfTransform = nullptr;
    // The carried amount over the waiter, shown only while carrying; may be left unwired.
    engine::Label* cashText = nullptr;
    // Walking speed scale of this kind of waiter.
    float movement = 1.0f;

    // Counter, elevator side and resting spot in the space the waiter walks in (its parent's),
    // taken at Initialize.
    engine::Vec3 gatheringPoint;
    engine::Vec3 exploitedPoint;
    engine::Vec3 restingPosition;
    ElevatorController* elevatorController = nullptr;
    RestaurantController* restaurantController = nullptr;
    float loadingTime = 0.0f;
    float walkingSpeed = 0.0f;
    double totalCashTransfer = 0.0;
    double cashBeforeTransfer = 0.0;
    double cashAfterTransfer = 0.0;
    bool isIdle = true;

    // Called by the restaurant once the waiter stands where it rests. Without an elevator
    // the waiter finds nothing to take.
    void Initialize(ElevatorController* elevator, RestaurantController& restaurant);
    // Starts one work cycle unless the waiter is under way.
    void StartTransport();
    // What the waiter holds: taken from the elevator and not yet handed over at the counter.
    double Carried() const { return carrying_ ? totalCashTransfer : 0.0; }
    // The load in hand, in the notation chosen now.
    void RedrawTexts() override;
    // Takes the walking speed for a walking clip from the restaurant's properties and plays
    // the clip looped at `speed`.
    void ApplyAnimationSpeed(std::string_view clip, float speed);

private:
    engine::Task Transport();
    void TurnAround();
    // What one waiter carries at most, with the load skill of the moment.
    double Cap() const;
    double ElevatorStock() const;
    // Seconds to take or hand over `amount` at the loading speed of the moment.
    float HandlingTime(double amount) const;
    void ShowCarried(bool shown);

    engine::TaskGroup tasks_;
    const engine::LoopTime* time_;
    bool carrying_ = false;
};

}  // namespace production
