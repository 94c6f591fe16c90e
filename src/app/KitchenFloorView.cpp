/*
 * Turns the kitchen floor's screen file into a template whose copies each carry their own
 * KitchenController. The schedulers, callbacks, figures and the cook's template are gathered once
 * in a Wiring, and the template keeps a copy of it for every floor it makes. As a floor is built,
 * its bindings hand the file's named nodes to the controller's fields and its actions to the
 * controller's methods.
 */
#include "app/KitchenFloorView.h"

#include <string>
#include <utility>

#include "app/ManagerSlotView.h"
#include "app/StationBindings.h"
#include "app/TutorialHint.h"
#include "engine/SkeletonAnimation.h"
#include "production/TransporterController.h"

namespace app {

namespace {

using engine::Node;

// Which floor a new view is: the floors already in its container come before it.
int FloorsBefore(const Node& view) {
    // A view without a container counts as floor 0. The view itself and siblings without a
    // KitchenController are skipped, so other nodes in the container do not shift the numbers.
    const Node* container = view.Parent();
    if (!container) {
        return 0;
    }
    int floors = 0;
    for (int i = 0; i < container->ChildCount(); ++i) {
        if (container->Child(i) != &view &&
            container->Child(i)->GetComponent<production::KitchenController>()) {
            ++floors;
        }
    }
    return floors;
}

}  // namespace

engine::Template KitchenFloorView::Template(Screens& screens, engine::TaskScheduler& tasks,
                                            const engine::Clock& clock, Open openKitchenPopup,
                                            Open openManagerPopup,
                                            engine::SkeletonLibrary* figures) {
    engine::SkeletonLibrary& library = figures ? *figures : ManagerSlotView::ShippedFigures();
    // The wiring holds plain pointers to the scheduler, clock and figure library, while the
    // callbacks and the cook's template are held by value.
    Wiring wiring{&tasks,
                  &clock,
                  std::move(openKitchenPopup),
                  std::move(openManagerPopup),
                  &library,
                  CookTemplate(screens, tasks, library.Get("cook"))};
    return screens.Template("KitchenFloor", "Kitchen",
                            [wiring](Node& view) { return Bindings(view, wiring); });
}

engine::Template KitchenFloorView::CookTemplate(Screens& screens, engine::TaskScheduler& tasks,
                                                std::shared_ptr<const engine::Skeleton> figure) {
    // The skeleton is captured as a shared pointer, so the cooks share one figure and it lives as
    // long as the template does.
    return screens.Template("Stations", "Cook", [scheduler = &tasks, figure](Node& view) {
        auto& cook = view.AddComponent<production::TransporterController>(*scheduler);
        cook.movement = 1.0f;
        // The controller sits on the root and the animation on the "figure" node, so the
        // controller gets its animator pointers only when that node is bound.
        return ScreenBindings().Nodes("figure", [&cook, figure](Node& body) {
            auto& animation = body.AddComponent<engine::SkeletonAnimation>(figure);
            animation.Play(production::TransporterController::kRest);
            cook.animator = &animation;
            cook.animatorTransform = &body;
        });
    });
}

ScreenBindings KitchenFloorView::Bindings(Node& view, const Wiring& wiring) {
    // Unique paths for scripts and tests: "Floor1" is floor 0, as the plaque reads.
    view.SetName("Floor" + std::to_string(FloorsBefore(view) + 1));
    auto& floor = view.AddComponent<production::KitchenController>();
    floor.openKitchenPopup = wiring.openKitchenPopup;
    floor.openManagerPopup = wiring.openManagerPopup;
    floor.transporterPrefab = wiring.cook;
    // The bindings common to stations come first, then the ones only a kitchen floor has. The
    // lambdas hold the controller by reference, which the view's node owns.
    return StationBindings::For(floor, *wiring.tasks, *wiring.clock, wiring.figures)
        .Field("gatheringPoint", floor.gatheringPoint)
        .Field("exploitedPoint", floor.exploitedPoint)
        .Field("cooks", floor.kitchenGroup)
        .Field("floorNumber", floor.floorText)
        .Field("stock", floor.cashText)
        .Nodes("tutorial2",
               [&floor](Node& hint) { floor.tutorial_2 = &TutorialHint::Attach(hint); })
        .Nodes("tutorial5",
               [&floor](Node& hint) { floor.tutorial_5 = &TutorialHint::Attach(hint); })
        .Action("start", [&floor] { floor.StartWorking(); })
        .Action("upgrade", [&floor] { floor.ShowKitchenProperties(); });
}

}  // namespace app
