#pragma once
// Makes the template the game manager builds every kitchen floor from: each copy is the floor
// of screens/KitchenFloor.json (the storey's art, the stage the cooks walk on in world units,
// the floor number, stock and level, the arrows, the start and upgrade controls, the manager
// seat and the floor's tutorial pointers) wired to a KitchenController of its own.

#include <functional>
#include <memory>

#include "app/Screens.h"
#include "engine/Node.h"
#include "engine/Skeleton.h"
#include "engine/SkeletonLibrary.h"
#include "engine/Template.h"
#include "engine/Vec3.h"
#include "production/KitchenController.h"

namespace engine {
class Clock;
class TaskScheduler;
}  // namespace engine

namespace app {

class KitchenFloorView {
public:
    using Open = std::function<void(production::KitchenController&)>;

    // The stage's markers, in world units from the floor line (as the file places them).
    static constexpr engine::Vec3 kGatheringPoint{-1.0f, 0.0f, 0.0f};
    static constexpr engine::Vec3 kExploitedPoint{2.8f, 0.0f, 0.0f};

    // The floor template for GameManager::kitchenPrefab. The taps on a floor's upgrade button
    // and manager seat call `openKitchenPopup` and `openManagerPopup` with that floor. The
    // cooks and managers come from `figures`, or from the shipped animations when none is
    // given. `tasks`, `clock` and `figures` must outlive every floor. The file is checked
    // against the floor's bindings now, a fault left in `screens`' Error().
    static engine::Template Template(Screens& screens, engine::TaskScheduler& tasks,
                                     const engine::Clock& clock, Open openKitchenPopup,
                                     Open openManagerPopup,
                                     engine::SkeletonLibrary* figures = nullptr);

private:
    struct Wiring {
        engine::TaskScheduler* tasks;
        const engine::Clock* clock;
        Open openKitchenPopup;
        Open openManagerPopup;
        engine::SkeletonLibrary* figures;
        engine::Template cook;
    };

    // One cook of screens/Stations.json: its TransporterController on the root, the figure on
    // a child, in pixels under the stage's world units.
    static engine::Template CookTemplate(Screens& screens, engine::TaskScheduler& tasks,
                                         std::shared_ptr<const engine::Skeleton> figure);

    // Makes the copy a floor: its name and controller, and what its file's nodes go to.
    static ScreenBindings Bindings(engine::Node& view, const Wiring& wiring);
};

}  // namespace app
