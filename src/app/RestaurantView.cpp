#include "app/RestaurantView.h"

#include <string>
#include <utility>

#include "app/ManagerSlotView.h"
#include "app/StationBindings.h"
#include "app/TutorialHint.h"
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

// The cook works behind the counter between the served plate and the till, on a step so that
// his head and hands show over the counter top.
constexpr float kChefScale = 1.2f;
constexpr int32_t kChefChangeTime = 4;
// Views made up front, so the first handovers find their pop-up waiting.
constexpr int kPrespawnedPopUps = 2;

}  // namespace

production::RestaurantController& RestaurantView::Build(
    Screens& screens, Node& restaurant, production::ElevatorController& elevator,
    engine::TaskScheduler& tasks, const engine::Clock& clock, engine::Random& looks,
    std::function<void()> openRestaurantPopup, std::function<void()> openManagerPopup,
    engine::SkeletonLibrary* figures) {
    engine::SkeletonLibrary& library = figures ? *figures : ManagerSlotView::ShippedFigures();
    screens.Dress("Restaurant", restaurant);
    auto& controller = restaurant.AddComponent<production::RestaurantController>();
    controller.elevatorController = &elevator;
    controller.openRestaurantPopup = std::move(openRestaurantPopup);
    controller.openManagerPopup = std::move(openManagerPopup);
    controller.waiterPrefab = WaiterTemplate(screens, tasks, library.Get("waiter"));
    screens.Bind(
        restaurant,
        StationBindings::For(controller, tasks, clock, &library)
            .Nodes("chef", [&](Node& chef) { DressChef(chef, tasks, looks, library); })
            .Field("gatheringPoint", controller.gatheringPoint)
            .Field("exploitedPoint", controller.exploitedPoint)
            .Field("waiters", controller.restaurantGroup)
            .Field("jumpCash", controller.jumpCashPosition)
            .Nodes("tutorial4",
                   [&](Node& hint) { controller.tutorial_4 = &TutorialHint::Attach(hint); })
            .Action("transport", [&controller] { controller.StartTransport(); })
            .Action("upgrade", [&controller] { controller.ShowRestaurantProperties(); }));

    controller.jumpCashPrefab = JumpCashTemplate(screens);
    if (engine::Scene::Running()) {
        production::ObjectPool::Prespawn(controller.jumpCashPrefab, kPrespawnedPopUps);
    }
    // One pointer for step 4: the elevator shows it when food arrives, the tap takes it away.
    elevator.tutorial_4 = controller.tutorial_4;
    return controller;
}

engine::Template RestaurantView::WaiterTemplate(Screens& screens, engine::TaskScheduler& tasks,
                                                std::shared_ptr<const engine::Skeleton> figure) {
    return screens.Template("Stations", "Waiter", [scheduler = &tasks, figure](Node& view) {
        auto& waiter = view.AddComponent<production::WaiterController>(*scheduler);
        waiter.movement = 1.0f;
        // The carried amount is beside the figure rather than under it, so turning never
        // mirrors the text's place.
        return ScreenBindings()
            .Nodes("figure",
                   [&waiter, figure](Node& body) {
                       // The art faces right; it starts facing the elevator on the left.
                       body.yaw = 180.0f;
                       auto& animation = body.AddComponent<engine::SkeletonAnimation>(figure);
                       animation.Play(production::WaiterController::kRest);
                       waiter.animator = &animation;
                       waiter.animatorTransform = &body;
                   })
            .Field("carried", waiter.cashText);
    });
}

engine::Template RestaurantView::JumpCashTemplate(Screens& screens) {
    return screens.Template("Stations", "JumpCash", [](Node& view) {
        auto& popUp = view.AddComponent<production::JumpCash>();
        popUp.clipLength = 1.0f;
        popUp.rise = 48.0f;
        return ScreenBindings().Field("amount", popUp.cashText);
    });
}

// Drawn before the counter, which hides his legs.
void RestaurantView::DressChef(Node& chef, engine::TaskScheduler& tasks, engine::Random& looks,
                               engine::SkeletonLibrary& figures) {
    Node& body = chef.AddChild("Figure");
    body.scale = {kChefScale, kChefScale};
    auto& animation = body.AddComponent<engine::SkeletonAnimation>(figures.Get("cook"));
    auto& cook = chef.AddComponent<production::RandomChef>(tasks, looks);
    cook.animator = &animation;
    cook.changeTime = kChefChangeTime;
    cook.Start();
}

}  // namespace app
