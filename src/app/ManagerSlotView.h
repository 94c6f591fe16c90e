#pragma once
// Builds a station's manager seat: the empty seat that leads to the manager screen, the seated
// manager's figure with the glow of a running skill, the activate button with the skill's icon
// and the time left. The station keeps the returned slot and shares its skill holder with it.

#include <functional>
#include <string>

#include "engine/Node.h"
#include "engine/SkeletonLibrary.h"
#include "engine/Vec2.h"
#include "engine/Vec3.h"
#include "managers/slot/BoostController.h"
#include "managers/slot/ManagerController.h"

namespace engine {
class Clock;
class TaskScheduler;
}  // namespace engine

namespace app {

class ManagerSlotView {
public:
    // The seat's box in its parent, in the parent's pixels.
    static constexpr engine::Vec2 kSize{88.0f, 88.0f};

    // A seat named `name` at `position` in `parent`, empty. Tapping the empty seat or the
    // figure calls `openManagerScreen`; the activate button activates the skill. The figure
    // comes from `figures`, or from the shipped animations when none is given. `tasks`,
    // `clock` and `holder` must outlive the seat.
    static managers::ManagerController& Build(engine::Node& parent, std::string name,
                                              engine::Vec3 position, engine::TaskScheduler& tasks,
                                              const engine::Clock& clock,
                                              managers::BoostController& holder,
                                              std::function<void()> openManagerScreen,
                                              engine::SkeletonLibrary* figures = nullptr);

    // The same seat in `seat`, a node placed already (by a screen file).
    static managers::ManagerController& Dress(engine::Node& seat, engine::TaskScheduler& tasks,
                                              const engine::Clock& clock,
                                              managers::BoostController& holder,
                                              std::function<void()> openManagerScreen,
                                              engine::SkeletonLibrary* figures = nullptr);

    // The shipped animations folder, loaded once per run and shared by every seat.
    static engine::SkeletonLibrary& ShippedFigures();

private:
    static void BuildEmptySeat(engine::Node& seat, managers::ManagerController& slot,
                               const std::function<void()>& openManagerScreen);
    static void BuildManager(engine::Node& seat, managers::ManagerController& slot,
                             const std::function<void()>& openManagerScreen,
                             engine::SkeletonLibrary& figures);
};

}  // namespace app
