/*
 * Builds the elevator screen into the tower and wires it to a new controller. The controller is
 * added before the binding, because the bindings write the nodes they find into its fields and the
 * buttons call it. The shaft is fitted afterwards, from the segment container and tap area the
 * binding found.
 */
#include "app/ElevatorView.h"

#include <utility>

#include "app/BottomAnchor.h"
#include "app/ElevatorShaft.h"
#include "app/Layout.h"
#include "app/StationBindings.h"
#include "app/TutorialHint.h"
#include "engine/Panel.h"

namespace app {

namespace {

using engine::Node;

constexpr engine::Color kLoadColor{0.949f, 0.714f, 0.196f, 0.9f};

}  // namespace

production::ElevatorController& ElevatorView::Build(Screens& screens, Node& tower, Node& kitchens,
                                                    engine::TaskScheduler& tasks,
                                                    const engine::Clock& clock,
                                                    std::function<void()> openElevatorPopup,
                                                    std::function<void()> openManagerPopup,
                                                    engine::SkeletonLibrary* figures) {
    Node& elevator = screens.Build("Elevator", tower);
    // The shaft's top is the floors' top edge, wherever the tower puts them.
    elevator.position.y = kitchens.position.y;
    auto& controller = elevator.AddComponent<production::ElevatorController>(tasks);
    controller.openElevatorPopup = std::move(openElevatorPopup);
    controller.openManagerPopup = std::move(openManagerPopup);
    // Needed just to fit the shaft, so they are locals and not controller fields.
    Node* segments = nullptr;
    Node* tap = nullptr;
    screens.Bind(
        elevator,
        StationBindings::For(controller, tasks, clock, figures)
            .Field("shaft", segments)
            .Field("tap", tap)
            .Field("productFX", controller.productFX)
            .Field("stock", controller.cashText)
            .Field("cabinPoint", controller.cabinPoint)
            .Field("cabin", controller.targetCabin)
            .Nodes("loadFill",
                   [&controller](Node& fill) {
                       // The controller sets the bar's height up to 116; the gauge squeezes
                       // that into the cabin's room.
                       fill.AddComponent<engine::Panel>(kLoadColor);
                       // The bottom edge is left at 0 in the parent's space, so a bar 116 high is
                       // centred at -58 and grows upwards. Applying it here places the fill before
                       // the first update.
                       fill.AddComponent<BottomAnchor>().Apply();
                       controller.productFill = &fill;
                   })
            .Field("cabinText", controller.cabinText)
            .Field("progress", controller.progress)
            .Field("progressFill", controller.processFill)
            .Nodes("tutorial3",
                   [&](Node& hint) { controller.tutorial_3 = &TutorialHint::Attach(hint); })
            .Action("transport", [&controller] { controller.StartTransport(); })
            .Action("upgrade", [&controller] { controller.ShowElevatorProperties(); }));
    // Null if the binding did not fill it; otherwise the cabin reads 0 until another text is set.
    if (controller.cabinText) {
        controller.cabinText->SetText("0");
    }
    // Both stay null unless the binding fills them, and FitShaft takes references, so it must be
    // skipped without them.
    if (segments && tap) {
        FitShaft(screens, elevator, kitchens, *segments, *tap);
    }
    // tutorial_4 points at the counter: the restaurant's own pointer, which its view hands
    // over, so that the counter hides the very hint the elevator shows.
    return controller;
}

// Sets the shaft's fields before calling Arrange, which returns at once when kitchens or segments
// is missing.
void ElevatorView::FitShaft(Screens& screens, Node& elevator, Node& kitchens, Node& segments,
                            Node& tap) {
    auto& shaft = elevator.AddComponent<ElevatorShaft>();
    shaft.kitchens = &kitchens;
    shaft.segments = &segments;
    // A segment has nothing to wire, hence the empty bindings.
    shaft.segment = screens.Template("Elevator", "Segment", [](Node&) { return ScreenBindings(); });
    shaft.tapArea = &tap;
    shaft.aboveFloors = kAboveFloors;
    shaft.floorHeight = Layout::kFloorHeight;
    // Covers the floors already in the tower now; later ones are picked up by the shaft's own
    // Update.
    shaft.Arrange();
}

}  // namespace app
