#include "app/ManagerSlotView.h"

#include <utility>

#include "engine/Paths.h"
#include "engine/SkeletonAnimation.h"

namespace app {

ScreenBindings ManagerSlotView::Bindings(engine::Node& seat, const Wiring& wiring,
                                         managers::ManagerController*& slot) {
    auto& made = seat.AddComponent<managers::ManagerController>(wiring.tasks, wiring.clock);
    made.boostController = &wiring.holder;
    slot = &made;
    engine::SkeletonLibrary& figures = wiring.figures ? *wiring.figures : ShippedFigures();
    return ScreenBindings()
        .Field("empty", made.emptyManager)
        .Field("manager", made.targetManager)
        .Field("boostEffect", made.boostEffect)
        // The figure's node is its feet, on the seat's bottom edge; its tap box sits behind it.
        .Nodes("figure",
               [&made, &figures](engine::Node& feet) {
                   auto& figure =
                       feet.AddComponent<engine::SkeletonAnimation>(figures.Get("manager"));
                   figure.Play("Idle_01");
                   made.skeletonGraphic = &figure;
               })
        // Shown only while the skill is Ready; the slot refuses any other moment anyway.
        .Field("activate", made.activeButton)
        .Field("skill", made.skillSprite)
        .Field("time", made.timeText)
        .Action("open", wiring.openManagerScreen)
        .Action("activate", [&made] { made.ManagerActivate(); });
}

managers::ManagerController& ManagerSlotView::Build(engine::Node& parent, std::string name,
                                                    engine::Vec3 position, const Wiring& wiring,
                                                    Screens* screens) {
    const Screens::OrShipped files(screens);
    managers::ManagerController* slot = nullptr;
    const engine::Template recipe = (*files).Template(
        "Stations", "Seat", [&](engine::Node& copy) { return Bindings(copy, wiring, slot); });
    slot = nullptr;  // the copy the recipe was checked on is gone
    engine::Node& seat = recipe.Instantiate(parent);
    seat.SetName(std::move(name));
    seat.position = position;
    // A file that would not bind leaves a bare slot, and its fault in the screens' Error().
    return slot ? *slot
                : seat.AddComponent<managers::ManagerController>(wiring.tasks, wiring.clock);
}

engine::SkeletonLibrary& ManagerSlotView::ShippedFigures() {
    // Constructed on the first call, which also fixes the content folder for the rest of the run.
    // The reference stays valid until the program exits.
    static engine::SkeletonLibrary shipped{engine::Paths::FromEnvironment().ContentDir() /
                                           "animations"};
    return shipped;
}

}  // namespace app
