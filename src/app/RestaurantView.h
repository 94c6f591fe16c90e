#pragma once
// Builds the restaurant counter of screens/Restaurant.json into the tower's dining room: the
// counter and elevator-side markers with the waiters on a stage in world units, the level, the
// arrows, the tap, upgrade and manager seat controls, the step-4 pointer and a cook at work
// behind the counter, wired to its RestaurantController with the waiter and cash pop-up
// templates.

#include <functional>
#include <memory>

#include "app/Screens.h"
#include "engine/Node.h"
#include "engine/Random.h"
#include "engine/Skeleton.h"
#include "engine/SkeletonLibrary.h"
#include "engine/Template.h"
#include "engine/Vec3.h"
#include "production/ElevatorController.h"
#include "production/RestaurantController.h"

namespace engine {
class Clock;
class TaskScheduler;
}  // namespace engine

namespace app {

class RestaurantView {
public:
    // The stage's origin: the canvas's left edge on the dining room's floor line, in the
    // restaurant's pixels (its pivot is its middle; the art's floor line is at y 200 of 260).
    static constexpr engine::Vec3 kStageOrigin{-270.0f, 70.0f, 0.0f};
    // In world units from there: right of the elevator's stock, and in front of the counter.
    static constexpr engine::Vec3 kExploitedPoint{2.5f, 0.0f, 0.0f};
    static constexpr engine::Vec3 kGatheringPoint{4.2f, 0.0f, 0.0f};

    // Dresses `restaurant` (the tower's dining room node, built from the file or placed by the
    // caller, perhaps with its "Counter" picture) and returns its controller for
    // GameManager::restaurant. Its waiters take from `elevator`, which shows the restaurant's
    // step-4 pointer when food comes up (this builder wires it there). Taps on the upgrade button
    // and the manager seat call the two functions. `looks` poses the cook behind the counter.
    // `tasks`, `clock`, `looks` and `figures` (the shipped animations when none is given) must
    // outlive the restaurant.
    static production::RestaurantController& Build(
        Screens& screens, engine::Node& restaurant, production::ElevatorController& elevator,
        engine::TaskScheduler& tasks, const engine::Clock& clock, engine::Random& looks,
        std::function<void()> openRestaurantPopup, std::function<void()> openManagerPopup,
        engine::SkeletonLibrary* figures = nullptr);

private:
    // The templates of screens/Stations.json. One waiter: its WaiterController on the root, the
    // figure on a child turned to walk, the carried amount over its head.
    static engine::Template WaiterTemplate(Screens& screens, engine::TaskScheduler& tasks,
                                           std::shared_ptr<const engine::Skeleton> figure);
    // The cash pop-up of a handover: its JumpCash and the amount that rises and fades.
    static engine::Template JumpCashTemplate(Screens& screens);

    static void DressChef(engine::Node& chef, engine::TaskScheduler& tasks, engine::Random& looks,
                          engine::SkeletonLibrary& figures);
};

}  // namespace app
