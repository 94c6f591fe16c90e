#include "panels/RestaurantPopup.h"

#include "economy/GameProcess.h"
#include "engine/Movement.h"
#include "production/RestaurantController.h"

namespace panels {

RestaurantPopup::RestaurantPopup(state::GameManager& game)
    : UpgradePanel(game, {economy::Location::Restaurant, "restaurantlv", "RestaurantPopup"}) {}

bool RestaurantPopup::HasStation() const {
    return restaurantController && restaurantController->restaurantData;
}

int32_t& RestaurantPopup::SavedLevel() const {
    return restaurantController->restaurantData->level;
}

int32_t RestaurantPopup::CostReduction() const {
    return restaurantController->boostController.upgradeCostReduced;
}

std::vector<UpgradePanel::Figure> RestaurantPopup::Figures(int32_t level) const {
    const economy::RestaurantProperties& now = restaurantController->restaurantProperties;
    const economy::RestaurantProperties then = Process().GetRestaurantProperties(Distance(), level);
    return {
        {currentWaiter, nextWaiter, Form::Integer, double(now.waiter), double(then.waiter)},
        {currentLoadPerWaiter, nextLoadPerWaiter, Form::Amount, now.loadPerWaiter,
         then.loadPerWaiter},
        {currentLoading, nextLoading, Form::Rate, now.loadingSpeed, then.loadingSpeed},
        {currentSpeed, nextSpeed, Form::Speed, now.walkingSpeed, then.walkingSpeed},
        {currentTotal, nextTotal, Form::Rate, now.transportation, then.transportation},
    };
}

void RestaurantPopup::UpgradeStation() {
    restaurantController->Upgrade();
}

// Measured as the restaurant measures it, so the gains start from its own figures: the
// elevator side seen from the space the counter stands in.
float RestaurantPopup::Distance() const {
    const engine::Node* counter = restaurantController->gatheringPoint;
    const engine::Node* elevatorSide = restaurantController->exploitedPoint;
    if (!counter || !elevatorSide) {
        return 0.0f;
    }
    const engine::Node* space = counter->Parent();
    const engine::Vec3 side =
        space ? space->PointToLocal(elevatorSide->WorldPosition()) : elevatorSide->WorldPosition();
    return engine::Movement::Distance(counter->position, side);
}

}  // namespace panels
