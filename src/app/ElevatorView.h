#pragma once
// Builds the elevator into the tower: the shaft down the left edge beside every floor, the
// cabin with its load bar, label and progress bar on a stage in world units, the stock at the
// top with the takers' sparkle, the level, the affordable-upgrade arrows, the tap, upgrade and
// manager seat controls and the cabin's tutorial pointer, all wired to its ElevatorController.
// The counter's pointer (tutorial_4) belongs to the restaurant, whose view wires it here.

#include <functional>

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
    // The shaft's middle over the canvas's left edge (x 0..90), in the tower's pixels.
    static constexpr float kShaftX = 45.0f - 270.0f;
    // The shaft through the restaurant storey, above the first floor.
    static constexpr float kAboveFloors = 260.0f;
    // The cabin's home: one floor spacing (2 units) above floor 0's middle, in the stage's
    // world units, whose origin is the floors' top edge.
    static constexpr engine::Vec3 kCabinHome{0.0f, -1.0f, 0.0f};

    // Adds the node "Elevator" to `tower`, at the top edge of `kitchens` (the floors'
    // container, a child of the tower), and returns its controller for GameManager::elevator.
    // Taps on the upgrade button and the manager seat call the two functions. `tasks`, `clock`
    // and `figures` (the shipped animations when none is given) must outlive the elevator.
    static production::ElevatorController& Build(engine::Node& tower, engine::Node& kitchens,
                                                 engine::TaskScheduler& tasks,
                                                 const engine::Clock& clock,
                                                 std::function<void()> openElevatorPopup,
                                                 std::function<void()> openManagerPopup,
                                                 engine::SkeletonLibrary* figures = nullptr);

private:
    static void BuildShaft(engine::Node& elevator, engine::Node& kitchens,
                           production::ElevatorController& controller);
    static void BuildStock(engine::Node& elevator, production::ElevatorController& controller);
    static void BuildCabin(engine::Node& elevator, production::ElevatorController& controller);
    static void BuildControls(engine::Node& elevator, production::ElevatorController& controller,
                              engine::TaskScheduler& tasks, const engine::Clock& clock,
                              engine::SkeletonLibrary* figures);
};

}  // namespace app
