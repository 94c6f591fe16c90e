#pragma once
// The floor barrier's view of screens/Barrier.json, under the lowest floor, above the street:
// the purchase of the next floor (cash and diamond buttons, the tutorial pointer), and the
// barrier itself, boarded up while unpaid, under scaffolding with its progress bar, video and
// diamond buttons while it clears, and opened with a notice to acknowledge once cleared.

#include "app/Screens.h"
#include "engine/Clock.h"
#include "engine/Node.h"

namespace barrier {
class BarrierController;
}
namespace engine {
class TaskScheduler;
}  // namespace engine

namespace app {

class TowerLayout;

class BarrierView {
public:
    // Hangs the barrier as "Barrier" from the street, its slot as tall as the file makes it (the
    // first child of layout.kitchens, so floors still go in at position 1) and gives it its slot in
    // the layout. The controller runs its countdown on `tasks` and measures time away with `clock`;
    // both must outlive it. The scene makes it GameManager::barrier before the game starts.
    static barrier::BarrierController& Build(Screens& screens, TowerLayout& layout,
                                             engine::TaskScheduler& tasks,
                                             const engine::Clock& clock);
    // The same from the shipped screen files.
    static barrier::BarrierController& Build(TowerLayout& layout, engine::TaskScheduler& tasks,
                                             const engine::Clock& clock);
};

}  // namespace app
