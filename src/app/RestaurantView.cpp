#include "app/RestaurantView.h"

#include <string>
#include <utility>

#include "app/Layout.h"
#include "app/ManagerSlotView.h"
#include "app/TutorialHint.h"
#include "app/Widgets.h"
#include "engine/Button.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "production/JumpCash.h"
#include "production/ObjectPool.h"
#include "production/RandomChef.h"
#include "production/WaiterController.h"

namespace app {

namespace {

using engine::Node;
using engine::Vec2;
using engine::Vec3;

// Pixels of the restaurant node, origin at its middle: the floor line is at y 70, the counter
// stands at x 50..250 with its top at y 12 and its till at x 170..226.
// Everything right of the shaft, below the awning, starts the waiters.
constexpr Vec3 kTapArea{45.0f, 20.0f, 0.0f};
constexpr Vec2 kTapAreaSize{450.0f, 220.0f};
constexpr Vec3 kUpgrade{-60.0f, -76.0f, 0.0f};
constexpr Vec2 kUpgradeSize{52.0f, 52.0f};
constexpr Vec3 kLevel{-60.0f, -28.0f, 0.0f};
constexpr Vec3 kManagerSeat{5.0f, 30.0f, 0.0f};
// The pop-ups rise from the till.
constexpr Vec3 kJumpCash{198.0f, -26.0f, 0.0f};
constexpr Vec3 kCounterHint{150.0f, 24.0f, 0.0f};
struct Arrow {
    const char* sprite;
    Vec3 position;
    Vec2 size;
};
constexpr Arrow kArrows[3] = {
    {"world/levelup_arrow_1", {-32.0f, -82.0f, 0.0f}, {24.0f, 19.0f}},
    {"world/levelup_arrow_2", {-18.0f, -85.5f, 0.0f}, {24.0f, 26.0f}},
    {"world/levelup_arrow_3", {-4.0f, -89.0f, 0.0f}, {24.0f, 33.0f}},
};

// The cook works behind the counter between the served plate and the till, on a step so that
// his head and hands show over the counter top.
constexpr Vec3 kChef{146.0f, 50.0f, 0.0f};
constexpr float kChefScale = 1.2f;
constexpr int32_t kChefChangeTime = 4;

// Figures are drawn a little larger than their art, like the cooks on the floors.
constexpr float kWaiterScale = 1.3f;
// Over the waiter's head, in world units from its feet.
constexpr Vec3 kCarried{0.0f, -1.25f, 0.0f};
constexpr Vec2 kCarriedSize{96.0f, 26.0f};
// Views made up front, so the first handovers find their pop-up waiting.
constexpr int kPrespawnedPopUps = 2;

}  // namespace

production::RestaurantController& RestaurantView::Build(
    Node& restaurant, production::ElevatorController& elevator, engine::TaskScheduler& tasks,
    const engine::Clock& clock, engine::Random& looks, std::function<void()> openRestaurantPopup,
    std::function<void()> openManagerPopup, engine::SkeletonLibrary* figures) {
    engine::SkeletonLibrary& library = figures ? *figures : ManagerSlotView::ShippedFigures();
    auto& controller = restaurant.AddComponent<production::RestaurantController>();
    controller.elevatorController = &elevator;
    controller.openRestaurantPopup = std::move(openRestaurantPopup);
    controller.openManagerPopup = std::move(openManagerPopup);

    BuildChef(restaurant, tasks, looks, library);
    // Under the other controls, so they take their own taps.
    Widgets::Place(restaurant, "Tap", kTapArea, kTapAreaSize)
        .AddComponent<engine::Button>([&controller] { controller.StartTransport(); });
    BuildControls(restaurant, controller, tasks, clock, library);
    BuildStage(restaurant, controller, tasks, library);

    controller.jumpCashPosition = &Widgets::Place(restaurant, "JumpCashPosition", kJumpCash, {});
    controller.jumpCashPrefab = JumpCashTemplate();
    if (engine::Scene::Running()) {
        production::ObjectPool::Prespawn(controller.jumpCashPrefab, kPrespawnedPopUps);
    }

    // One pointer for step 4: the elevator shows it when food arrives, the tap takes it away.
    controller.tutorial_4 = &TutorialHint::Build(restaurant, "Tutorial4", kCounterHint);
    elevator.tutorial_4 = controller.tutorial_4;
    return controller;
}

engine::Template RestaurantView::WaiterTemplate(engine::TaskScheduler& tasks,
                                                std::shared_ptr<const engine::Skeleton> figure) {
    return engine::Template("Waiter", [scheduler = &tasks, figure](Node& view) {
        auto& waiter = view.AddComponent<production::WaiterController>(*scheduler);
        // The figure lives in pixels under the stage's world units. Its art faces right; it
        // starts facing the elevator on the left.
        Node& body = view.AddChild("Figure");
        const float scale = kWaiterScale / Layout::kPixelsPerUnit;
        body.scale = {scale, scale};
        body.yaw = 180.0f;
        auto& animation = body.AddComponent<engine::SkeletonAnimation>(figure);
        animation.Play(production::WaiterController::kRest);
        waiter.animator = &animation;
        waiter.animatorTransform = &body;
        waiter.movement = 1.0f;

        // Beside the figure rather than under it, so turning never mirrors the text's place.
        Node& carried = Widgets::Place(view, "Carried", kCarried, kCarriedSize);
        carried.scale = {1.0f / Layout::kPixelsPerUnit, 1.0f / Layout::kPixelsPerUnit};
        engine::Label& amount = carried.AddComponent<engine::Label>();
        amount.fontSize = 18.0f;
        amount.color = Widgets::kGold;
        amount.outlineColor = Widgets::kInk;
        carried.Hide();
        waiter.cashText = &amount;
    });
}

engine::Template RestaurantView::JumpCashTemplate() {
    return engine::Template("JumpCash", [](Node& view) {
        auto& popUp = view.AddComponent<production::JumpCash>();
        popUp.clipLength = 1.0f;
        popUp.rise = 48.0f;
        engine::Label& amount = Widgets::OutlinedText(view, "Amount", {0, 0, 0}, {140, 34}, 26);
        amount.color = Widgets::kGold;
        popUp.cashText = &amount;
    });
}

void RestaurantView::BuildStage(Node& restaurant, production::RestaurantController& controller,
                                engine::TaskScheduler& tasks, engine::SkeletonLibrary& figures) {
    Node& stage = Widgets::Place(restaurant, "Stage", kStageOrigin, {});
    stage.scale = {Layout::kPixelsPerUnit, Layout::kPixelsPerUnit};
    controller.gatheringPoint = &Widgets::Place(stage, "GatheringPoint", kGatheringPoint, {});
    controller.exploitedPoint = &Widgets::Place(stage, "ExploitedPoint", kExploitedPoint, {});
    controller.restaurantGroup = &Widgets::Place(stage, "Waiters", {0, 0, 0}, {});
    controller.waiterPrefab = WaiterTemplate(tasks, figures.Get("waiter"));
}

void RestaurantView::BuildControls(Node& restaurant, production::RestaurantController& controller,
                                   engine::TaskScheduler& tasks, const engine::Clock& clock,
                                   engine::SkeletonLibrary& figures) {
    controller.managerController = &ManagerSlotView::Build(
        restaurant, "Manager", kManagerSeat, tasks, clock, controller.boostController,
        [&controller] { controller.ShowManagerProfile(); }, &figures);

    engine::Button& upgrade =
        Widgets::ImageButton(restaurant, "Upgrade", "ui/button_round", kUpgrade, kUpgradeSize,
                             [&controller] { controller.ShowRestaurantProperties(); });
    Widgets::Image(upgrade.GetNode(), "Icon", "icons/upgrade", {0, 0, 0}, {32, 32});
    for (std::size_t i = 0; i < controller.levelUp.size(); ++i) {
        Node& arrow = Widgets::Image(restaurant, "LevelUp" + std::to_string(i + 1),
                                     kArrows[i].sprite, kArrows[i].position, kArrows[i].size)
                          .GetNode();
        arrow.Hide();
        controller.levelUp[i] = &arrow;
    }
    controller.levelText = &Widgets::OutlinedText(restaurant, "Level", kLevel, {80, 36}, 14);
}

void RestaurantView::BuildChef(Node& restaurant, engine::TaskScheduler& tasks,
                               engine::Random& looks, engine::SkeletonLibrary& figures) {
    // Drawn before the counter, which hides his legs.
    const Node* counter = restaurant.Find("Counter");
    Node& chef = restaurant.AddChild("Chef", counter ? counter->IndexInParent() : -1);
    chef.position = kChef;
    Node& body = chef.AddChild("Figure");
    body.scale = {kChefScale, kChefScale};
    auto& animation = body.AddComponent<engine::SkeletonAnimation>(figures.Get("cook"));
    auto& cook = chef.AddComponent<production::RandomChef>(tasks, looks);
    cook.animator = &animation;
    cook.changeTime = kChefChangeTime;
    cook.Start();
}

}  // namespace app
