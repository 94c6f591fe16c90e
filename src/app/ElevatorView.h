#pragma once
// Builds the elevator of screens/Elevator.json into the tower: the shaft down the left edge
// beside every floor, the cabin with its load bar, label and progress bar on a stage in world
// units, the stock at the top with the takers' sparkle, the level, the arrows, the tap,
// upgrade and manager seat controls and the cabin's tutorial pointer, wired to its
// ElevatorController. The counter's pointer (tutorial_4) belongs to the restaurant, whose view
// wires it here.

#include <functional>

#include "app/Screens.h"
#include "engine/Node.h"
#include "engine/SkeletonLibrary.h"
#include "engine/Vec3.h"
#include "production/ElevatorController.h"

namespace engine {
class Clock;
class TaskScheduler;
}  // namespace engine

namespace app {

class ElevatorView {
public:
    // The shaft through the restaurant storey, above the first floor.
    static constexpr float kAboveFloors = 260.0f;
    // The cabin's home: one floor spacing (2 units) above floor 0's middle, in the stage's
    // world units, whose origin is the floors' top edge (as the file places it).
    static constexpr engine::Vec3 kCabinHome{0.0f, -1.0f, 0.0f};

    // Adds the node "Elevator" to `tower`, at the top edge of `kitchens` (the floors'
    // container, a child of the tower), and returns its controller for GameManager::elevator.
    // Taps on the upgrade button and the manager seat call the two functions. `tasks`, `clock`
    // and `figures` (the shipped animations when none is given) must outlive the elevator.
    static production::ElevatorController& Build(
        Screens& screens, engine::Node& tower, engine::Node& kitchens, engine::TaskScheduler& tasks,
        const engine::Clock& clock, std::function<void()> openElevatorPopup,
        std::function<void()> openManagerPopup, engine::SkeletonLibrary* figures = nullptr);

private:
    static void FitShaft(Screens& screens, engine::Node& elevator, engine::Node& kitchens,
                         engine::Node& segments, engine::Node& tap);
};

}  // namespace app
