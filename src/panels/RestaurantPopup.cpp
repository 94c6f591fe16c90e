/*
 * Feeds the shared upgrade panel from the single restaurant: its saved level, cost reduction and
 * paired figures for now and the priced level. The base class asks HasStation() before the other
 * overrides, which dereference the controller and its save record unchecked.
 */
#include "panels/RestaurantPopup.h"

#include "economy/GameProcess.h"
#include "production/RestaurantController.h"

namespace panels {

RestaurantPopup::RestaurantPopup(state::GameManager& game)
    : UpgradePanel(game, {economy::Location::Restaurant, "restaurantlv", "RestaurantPopup"}) {}

bool RestaurantPopup::HasStation() const {
    return restaurantController && restaurantController->restaurantData;
}

int32_t& RestaurantPopup::SavedLevel() const {
    // Returned by reference because the base class raises the level by writing through it.
    return restaurantController->restaurantData->level;
}

int32_t RestaurantPopup::CostReduction() const {
    return restaurantController->boostController.upgradeCostReduced;
}

std::vector<UpgradePanel::Figure> RestaurantPopup::Figures(int32_t level) const {
    const economy::RestaurantProperties& now = restaurantController->restaurantProperties;
    // The distance is measured at each call, so the preview uses the layout of the moment. At the
    // maximum level the base class passes the current level.
    const economy::RestaurantProperties then =
        Process().GetRestaurantProperties(restaurantController->MeasureDistance(), level);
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

}  // namespace panels
