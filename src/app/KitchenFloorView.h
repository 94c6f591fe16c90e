#pragma once
// Builds the view of one kitchen floor, the template the game manager makes every floor from:
// the storey's art, the stove and pick-up markers with the cooks on a stage in world units,
// the floor number, stock and level, the affordable-upgrade arrows, the start, upgrade and
// manager seat controls and the floor's tutorial pointers, all wired to its KitchenController.

#include <functional>
#include <memory>

#include "engine/Node.h"
#include "engine/Skeleton.h"
#include "engine/SkeletonLibrary.h"
#include "engine/Template.h"
#include "engine/Vec2.h"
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

    static constexpr engine::Vec2 kSize{540.0f, 150.0f};
    // The stage's origin is the floor line; markers are in world units from there.
    static constexpr engine::Vec3 kStageOrigin{0.0f, 43.0f, 0.0f};
    static constexpr engine::Vec3 kGatheringPoint{-1.0f, 0.0f, 0.0f};
    static constexpr engine::Vec3 kExploitedPoint{2.8f, 0.0f, 0.0f};

    // The floor template for GameManager::kitchenPrefab. The taps on a floor's upgrade button
    // and manager seat call `openKitchenPopup` and `openManagerPopup` with that floor. The
    // cooks and managers come from `figures`, or from the shipped animations when none is
    // given. `tasks`, `clock` and `figures` must outlive every floor.
    static engine::Template Template(engine::TaskScheduler& tasks, const engine::Clock& clock,
                                     Open openKitchenPopup, Open openManagerPopup,
                                     engine::SkeletonLibrary* figures = nullptr);

    // One cook: its TransporterController on the root, the figure on a child turned to walk.
    static engine::Template CookTemplate(engine::TaskScheduler& tasks,
                                         std::shared_ptr<const engine::Skeleton> figure);

private:
    struct Wiring {
        engine::TaskScheduler* tasks;
        const engine::Clock* clock;
        Open openKitchenPopup;
        Open openManagerPopup;
        engine::SkeletonLibrary* figures;
    };

    static void Build(engine::Node& view, const Wiring& wiring);
    static void BuildStage(engine::Node& view, production::KitchenController& floor,
                           const Wiring& wiring);
    static void BuildLabels(engine::Node& view, production::KitchenController& floor);
    static void BuildControls(engine::Node& view, production::KitchenController& floor,
                              const Wiring& wiring);
};

}  // namespace app
