/*
 * Assembles the elevator as a tree of nodes and hands the parts that move or change to its
 * controller as pointers. Build creates the controller first, because each helper either writes
 * into it or binds a button to it. Most nodes are placed in pixels from the floors' top edge; the
 * cabin sits on a stage scaled to world units, and its contents are scaled back to pixels. The
 * position of the kitchens container is read once, so it must be set before the call.
 */
#include "app/ElevatorView.h"

#include <string>
#include <utility>

#include "app/BottomAnchor.h"
#include "app/ElevatorShaft.h"
#include "app/Layout.h"
#include "app/ManagerSlotView.h"
#include "app/TutorialHint.h"
#include "app/Widgets.h"
#include "engine/Button.h"
#include "engine/Panel.h"

namespace app {

namespace {

using engine::Node;
using engine::Vec2;
using engine::Vec3;

// Pixels of the elevator node: x 0 is the shaft's middle, y 0 the floors' top edge, so the
// restaurant storey spans y -260..0 with its floor line at -60.
constexpr Vec2 kRestaurantSegment{ElevatorShaft::kWidth, ElevatorView::kAboveFloors / 2};
// The pile and the sparkle both end on the floor line: -84 + 48 / 2 and -96 + 72 / 2 are both -60.
// The stock label's lower edge, at -110, stays 2 pixels above the pile's top at -108.
constexpr Vec3 kStockPile{92.0f, -84.0f, 0.0f};
constexpr Vec2 kStockPileSize{54.0f, 48.0f};
constexpr Vec3 kProductFX{92.0f, -96.0f, 0.0f};
constexpr Vec2 kProductFXSize{96.0f, 72.0f};
constexpr Vec3 kStock{92.0f, -124.0f, 0.0f};
// The button spans y -248 to -196 and the level label -188 to -152, which leaves 8 pixels between
// them.
constexpr Vec3 kUpgrade{0.0f, -222.0f, 0.0f};
constexpr Vec2 kUpgradeSize{52.0f, 52.0f};
constexpr Vec3 kLevel{0.0f, -170.0f, 0.0f};
// In the sky beside the hoist house, standing on its roof line.
constexpr Vec3 kManagerSeat{0.0f, -370.0f, 0.0f};
// In the elevator's pixels, not the cabin's: the pointer stays put when the cabin moves.
constexpr Vec3 kCabinHint{0.0f, -82.0f, 0.0f};

// Cabin pixels, from the cabin's pivot (a floor's middle when it stops there): the art stands
// on the kitchen floor line, and its inner room (56 x 54) holds the load bar.
constexpr Vec3 kCabinArt{0.0f, -7.0f, 0.0f};
constexpr Vec2 kCabinSize{80.0f, 100.0f};
constexpr Vec3 kRoomBottom{0.0f, 27.0f, 0.0f};
constexpr float kRoomWidth = 56.0f;
constexpr float kRoomHeight = 54.0f;
// The controller sets the load bar's height up to 116; the gauge squeezes that into the room.
constexpr float kFullBar = 116.0f;
constexpr engine::Color kLoadColor{0.949f, 0.714f, 0.196f, 0.9f};
constexpr Vec3 kCabinLabel{0.0f, 2.0f, 0.0f};
constexpr Vec3 kProgress{0.0f, -56.0f, 0.0f};
constexpr Vec2 kProgressSize{76.0f, 12.0f};

struct Arrow {
    const char* sprite;
    Vec3 position;
    Vec2 size;
};
// Growing arrows on one baseline: each y plus half its height gives -228.5, so a change of height
// needs a new y too. The controller's levelUp array is filled from this table by index and must
// not be longer than it.
constexpr Arrow kArrows[3] = {
    {"world/levelup_arrow_1", {36.0f, -238.0f, 0.0f}, {24.0f, 19.0f}},
    {"world/levelup_arrow_2", {50.0f, -241.5f, 0.0f}, {24.0f, 26.0f}},
    {"world/levelup_arrow_3", {64.0f, -245.0f, 0.0f}, {24.0f, 33.0f}},
};

}  // namespace

production::ElevatorController& ElevatorView::Build(Node& tower, Node& kitchens,
                                                    engine::TaskScheduler& tasks,
                                                    const engine::Clock& clock,
                                                    std::function<void()> openElevatorPopup,
                                                    std::function<void()> openManagerPopup,
                                                    engine::SkeletonLibrary* figures) {
    Node& elevator = Widgets::Place(tower, "Elevator", {kShaftX, kitchens.position.y, 0},
                                    {ElevatorShaft::kWidth, 0});
    auto& controller = elevator.AddComponent<production::ElevatorController>(tasks);
    controller.openElevatorPopup = std::move(openElevatorPopup);
    controller.openManagerPopup = std::move(openManagerPopup);

    // The shaft goes first because its tap area covers the whole column; built later, it would lie
    // over the upgrade button and the manager seat.
    BuildShaft(elevator, kitchens, controller);
    BuildStock(elevator, controller);
    BuildCabin(elevator, controller);
    BuildControls(elevator, controller, tasks, clock, figures);
    controller.tutorial_3 = &TutorialHint::Build(elevator, "Tutorial3", kCabinHint);
    // tutorial_4 points at the counter: the restaurant's own pointer, which its view hands
    // over, so that the counter hides the very hint the elevator shows.
    return controller;
}

void ElevatorView::BuildShaft(Node& elevator, Node& kitchens,
                              production::ElevatorController& controller) {
    Node& segments = Widgets::Place(elevator, "Shaft", {0, 0, 0}, {});
    Widgets::Image(segments, "Restaurant1", "world/elevator_shaft",
                   {0, -kAboveFloors + kRestaurantSegment.y / 2, 0}, kRestaurantSegment);
    // Two segments of 130 pixels, centred at -195 and -65, fill the storey from -260 to 0 without
    // a gap.
    Widgets::Image(segments, "Restaurant2", "world/elevator_shaft",
                   {0, -kRestaurantSegment.y / 2, 0}, kRestaurantSegment);
    // Under the other controls, so they take their own taps.
    Node& tap = Widgets::Place(elevator, "Tap", {0, 0, 0}, {ElevatorShaft::kWidth, 0});
    tap.AddComponent<engine::Button>([&controller] { controller.StartTransport(); });

    auto& shaft = elevator.AddComponent<ElevatorShaft>();
    shaft.kitchens = &kitchens;
    shaft.segments = &segments;
    shaft.tapArea = &tap;
    shaft.aboveFloors = kAboveFloors;
    shaft.floorHeight = Layout::kFloorHeight;
    // The fields must be set before this call, which does nothing without the container and the
    // segments' node. It also gives the tap area, created with height 0, its real size before the
    // first update.
    shaft.Arrange();
}

void ElevatorView::BuildStock(Node& elevator, production::ElevatorController& controller) {
    Widgets::Image(elevator, "StockPile", "world/food_stack", kStockPile, kStockPileSize);
    Node& sparkle =
        Widgets::Image(elevator, "ProductFX", "world/product_effect", kProductFX, kProductFXSize)
            .GetNode();
    sparkle.Hide();
    controller.productFX = &sparkle;
    controller.cashText = &Widgets::OutlinedText(elevator, "Stock", kStock, {100, 28}, 20);
}

void ElevatorView::BuildCabin(Node& elevator, production::ElevatorController& controller) {
    Node& stage = Widgets::Place(elevator, "Stage", {0, 0, 0}, {});
    stage.scale = {Layout::kPixelsPerUnit, Layout::kPixelsPerUnit};
    // The point and the cabin start at the same place but are siblings, so the point still marks
    // the home after the cabin has left it.
    controller.cabinPoint = &Widgets::Place(stage, "CabinPoint", kCabinHome, {});
    Node& cabin = Widgets::Place(stage, "Cabin", kCabinHome, {});
    controller.targetCabin = &cabin;

    // Back to pixels inside the cabin.
    Node& art = Widgets::Place(cabin, "Art", {0, 0, 0}, {});
    art.scale = {1.0f / Layout::kPixelsPerUnit, 1.0f / Layout::kPixelsPerUnit};
    Widgets::Image(art, "Body", "world/elevator_cabin", kCabinArt, kCabinSize);

    Node& gauge = Widgets::Place(art, "Load", kRoomBottom, {});
    // The fill keeps the controller's units and this scale shrinks them: a height of 58 becomes 27
    // pixels, half the room. The gauge's origin is the room's bottom, so the anchor's default
    // bottom of 0 is already right and the load grows upwards from there.
    gauge.scale = {1.0f, kRoomHeight / kFullBar};
    Node& fill = Widgets::Place(gauge, "Fill", {0, 0, 0}, {kRoomWidth, 0});
    fill.AddComponent<engine::Panel>(kLoadColor);
    fill.AddComponent<BottomAnchor>().Apply();
    controller.productFill = &fill;

    // Added after the gauge so that the number stays readable over the load.
    controller.cabinText = &Widgets::OutlinedText(art, "CabinText", kCabinLabel, {76, 26}, 18);
    controller.cabinText->SetText("0");

    Node& progress = Widgets::Place(art, "Progress", kProgress, kProgressSize);
    Widgets::Image(progress, "Back", "ui/progress_back", {0, 0, 0}, kProgressSize);
    engine::Picture& bar =
        Widgets::Image(progress, "Fill", "ui/progress_fill", {0, 0, 0}, kProgressSize);
    bar.fillMethod = engine::FillMethod::Horizontal;
    bar.SetFillAmount(0.0f);
    // Hiding the parent hides the back and the fill together, so the controller needs just this
    // one node to show or hide the bar.
    progress.Hide();
    controller.progress = &progress;
    controller.processFill = &bar;
}

void ElevatorView::BuildControls(Node& elevator, production::ElevatorController& controller,
                                 engine::TaskScheduler& tasks, const engine::Clock& clock,
                                 engine::SkeletonLibrary* figures) {
    engine::Button& upgrade =
        Widgets::ImageButton(elevator, "Upgrade", "ui/button_round", kUpgrade, kUpgradeSize,
                             [&controller] { controller.ShowElevatorProperties(); });
    Widgets::Image(upgrade.GetNode(), "Icon", "icons/upgrade", {0, 0, 0}, {32, 32});
    controller.levelText = &Widgets::OutlinedText(elevator, "Level", kLevel, {86, 36}, 14);
    // The arrows start hidden and keep their order, smallest first, so index 0 of levelUp is the
    // lowest arrow.
    for (std::size_t i = 0; i < controller.levelUp.size(); ++i) {
        Node& arrow = Widgets::Image(elevator, "LevelUp" + std::to_string(i + 1), kArrows[i].sprite,
                                     kArrows[i].position, kArrows[i].size)
                          .GetNode();
        arrow.Hide();
        controller.levelUp[i] = &arrow;
    }
    // The seat's tap goes through the controller, like the upgrade button's, instead of calling
    // the popup function directly.
    controller.managerController = &ManagerSlotView::Build(
        elevator, "Manager", kManagerSeat, tasks, clock, controller.boostController,
        [&controller] { controller.ShowManagerProfile(); }, figures);
}

}  // namespace app
