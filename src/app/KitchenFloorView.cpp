#include "app/KitchenFloorView.h"

#include <string>
#include <utility>

#include "app/Layout.h"
#include "app/ManagerSlotView.h"
#include "app/TutorialHint.h"
#include "app/Widgets.h"
#include "engine/Button.h"
#include "engine/SkeletonAnimation.h"
#include "production/TransporterController.h"

namespace app {

namespace {

using engine::HorizontalAlign;
using engine::Node;
using engine::Vec2;
using engine::Vec3;

// Pixels of the floor view, origin at its middle; the art's floor line is at y 43.
constexpr Vec3 kStove{205.0f, -7.0f, 0.0f};
constexpr Vec2 kStoveSize{120.0f, 100.0f};
constexpr Vec3 kTable{-85.0f, 11.0f, 0.0f};
constexpr Vec2 kTableSize{110.0f, 64.0f};
constexpr Vec3 kPlaque{-134.0f, -36.0f, 0.0f};
// The stock reads on a dark sign at the table's front, over any cook standing behind it.
constexpr Vec3 kStock{-85.0f, 14.0f, 0.0f};
constexpr Vec2 kStockSize{84.0f, 26.0f};
constexpr Vec3 kUpgrade{112.0f, -40.0f, 0.0f};
constexpr Vec2 kUpgradeSize{52.0f, 52.0f};
constexpr Vec3 kLevel{112.0f, 6.0f, 0.0f};
constexpr Vec2 kLevelBackSize{62.0f, 40.0f};
constexpr Vec3 kManagerSeat{10.0f, 3.0f, 0.0f};
constexpr Vec3 kBottleneck{-20.0f, -58.0f, 0.0f};
// Everything right of the shaft's landing starts the cooks.
constexpr Vec3 kStartArea{50.0f, 0.0f, 0.0f};
constexpr Vec2 kStartAreaSize{440.0f, 150.0f};
constexpr Vec3 kFloorHint{60.0f, -6.0f, 0.0f};
constexpr Vec3 kManagerHint{10.0f, 8.0f, 0.0f};
// The three arrows, bottoms in line, beside the upgrade button.
struct Arrow {
    const char* sprite;
    Vec3 position;
    Vec2 size;
};
constexpr Arrow kArrows[3] = {
    {"world/levelup_arrow_1", {140.0f, -58.0f, 0.0f}, {24.0f, 19.0f}},
    {"world/levelup_arrow_2", {156.0f, -61.5f, 0.0f}, {24.0f, 26.0f}},
    {"world/levelup_arrow_3", {172.0f, -65.0f, 0.0f}, {24.0f, 33.0f}},
};
// The cook figure drawn a little larger than its art.
constexpr float kCookScale = 1.2f;

// Which floor a new view is: the floors already in its container come before it.
int FloorsBefore(const Node& view) {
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

engine::Template KitchenFloorView::Template(engine::TaskScheduler& tasks,
                                            const engine::Clock& clock, Open openKitchenPopup,
                                            Open openManagerPopup,
                                            engine::SkeletonLibrary* figures) {
    Wiring wiring{&tasks, &clock, std::move(openKitchenPopup), std::move(openManagerPopup),
                  figures ? figures : &ManagerSlotView::ShippedFigures()};
    return engine::Template("Kitchen", [wiring](Node& view) { Build(view, wiring); });
}

engine::Template KitchenFloorView::CookTemplate(engine::TaskScheduler& tasks,
                                                std::shared_ptr<const engine::Skeleton> figure) {
    return engine::Template("Cook", [scheduler = &tasks, figure](Node& view) {
        auto& cook = view.AddComponent<production::TransporterController>(*scheduler);
        // The figure lives in pixels under the stage's world units.
        Node& body = view.AddChild("Figure");
        const float scale = kCookScale / Layout::kPixelsPerUnit;
        body.scale = {scale, scale};
        auto& animation = body.AddComponent<engine::SkeletonAnimation>(figure);
        animation.Play(production::TransporterController::kRest);
        cook.animator = &animation;
        cook.animatorTransform = &body;
        cook.movement = 1.0f;
    });
}

void KitchenFloorView::Build(Node& view, const Wiring& wiring) {
    // Unique paths for scripts and tests: "Floor1" is floor 0, as the plaque reads.
    view.SetName("Floor" + std::to_string(FloorsBefore(view) + 1));
    view.size = kSize;
    auto& floor = view.AddComponent<production::KitchenController>();
    floor.openKitchenPopup = wiring.openKitchenPopup;
    floor.openManagerPopup = wiring.openManagerPopup;

    Widgets::Image(view, "Background", "world/kitchen_floor", {0, 0, 0}, kSize);
    Widgets::Image(view, "Stove", "world/stove", kStove, kStoveSize);
    Widgets::Image(view, "Table", "world/pickup_table", kTable, kTableSize);
    BuildStage(view, floor, wiring);
    BuildLabels(view, floor);
    BuildControls(view, floor, wiring);

    floor.tutorial_2 = &TutorialHint::Build(view, "Tutorial2", kFloorHint);
    floor.tutorial_5 = &TutorialHint::Build(view, "Tutorial5", kManagerHint);
}

void KitchenFloorView::BuildStage(Node& view, production::KitchenController& floor,
                                  const Wiring& wiring) {
    Node& stage = Widgets::Place(view, "Stage", kStageOrigin, {});
    stage.scale = {Layout::kPixelsPerUnit, Layout::kPixelsPerUnit};
    floor.gatheringPoint = &Widgets::Place(stage, "GatheringPoint", kGatheringPoint, {});
    floor.exploitedPoint = &Widgets::Place(stage, "ExploitedPoint", kExploitedPoint, {});
    floor.kitchenGroup = &Widgets::Place(stage, "Cooks", {0, 0, 0}, {});
    floor.transporterPrefab = CookTemplate(*wiring.tasks, wiring.figures->Get("cook"));
}

void KitchenFloorView::BuildLabels(Node& view, production::KitchenController& floor) {
    floor.floorText = &Widgets::OutlinedText(view, "FloorNumber", kPlaque, {36, 28}, 20);
    Widgets::Image(view, "StockBack", "ui/toast", kStock, kStockSize);
    floor.cashText = &Widgets::Text(view, "Stock", kStock, kStockSize, 18, Widgets::kGold);
    // The cooks walk past the level: it sits on a plate of its own, which they pass behind.
    Widgets::Image(view, "LevelBack", "ui/toast", kLevel, kLevelBackSize);
    floor.levelText = &Widgets::OutlinedText(view, "Level", kLevel, {80, 36}, 14);
    floor.bottleneckMark = &Widgets::BottleneckMark(view, kBottleneck);
}

void KitchenFloorView::BuildControls(Node& view, production::KitchenController& floor,
                                     const Wiring& wiring) {
    // Under the other controls, so they take their own taps.
    Widgets::Place(view, "Start", kStartArea, kStartAreaSize)
        .AddComponent<engine::Button>([&floor] { floor.StartWorking(); });

    engine::Button& upgrade =
        Widgets::ImageButton(view, "Upgrade", "ui/button_round", kUpgrade, kUpgradeSize,
                             [&floor] { floor.ShowKitchenProperties(); });
    Widgets::Image(upgrade.GetNode(), "Icon", "icons/upgrade", {0, 0, 0}, {32, 32});
    for (std::size_t i = 0; i < floor.levelUp.size(); ++i) {
        Node& arrow = Widgets::Image(view, "LevelUp" + std::to_string(i + 1), kArrows[i].sprite,
                                     kArrows[i].position, kArrows[i].size)
                          .GetNode();
        arrow.Hide();
        floor.levelUp[i] = &arrow;
    }

    floor.managerController = &ManagerSlotView::Build(
        view, "Manager", kManagerSeat, *wiring.tasks, *wiring.clock, floor.boostController,
        [&floor] { floor.ShowManagerProfile(); }, wiring.figures);
}

}  // namespace app
