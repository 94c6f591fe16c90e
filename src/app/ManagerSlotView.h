#pragma once
// Binds a station's manager seat, the template "Seat" of screens/Stations.json: the empty seat
// that leads to the manager screen, the seated manager's figure with the glow of a running
// skill, the activate button with the skill's icon and the time left. The station keeps the
// slot and shares its skill holder with it.

#include <functional>
#include <string>

#include "app/ScreenBindings.h"
#include "app/Screens.h"
#include "engine/Node.h"
#include "engine/SkeletonLibrary.h"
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
    // What every seat is wired to. Tapping the empty seat or the figure calls
    // `openManagerScreen`; the activate button activates the skill. The figure comes from
    // `figures`, or from the shipped animations when none is given. `tasks`, `clock` and
    // `holder` must outlive the seat.
    struct Wiring {
        engine::TaskScheduler& tasks;
        const engine::Clock& clock;
        managers::BoostController& holder;
        std::function<void()> openManagerScreen = {};
        engine::SkeletonLibrary* figures = nullptr;
    };

    // The seat's table for a station's ScreenBindings::Inner("seat"): gives `seat`, a seat its
    // station's file made, its slot, which goes to `slot`.
    static ScreenBindings Bindings(engine::Node& seat, const Wiring& wiring,
                                   managers::ManagerController*& slot);

    // A seat of its own named `name` at `position` in `parent`, empty, for a station that has
    // no screen file; from `screens`, or the shipped ones when none are given.
    static managers::ManagerController& Build(engine::Node& parent, std::string name,
                                              engine::Vec3 position, const Wiring& wiring,
                                              Screens* screens = nullptr);

    // The shipped animations folder, loaded once per run and shared by every seat.
    static engine::SkeletonLibrary& ShippedFigures();
};

}  // namespace app
