/*
 * Binds one kitchen floor at a time to the shared upgrade panel and supplies that floor's level,
 * price arguments and figures. The base class drives it: showing, pricing and upgrading all come
 * back through the overrides here, which dereference the bound floor and so rely on HasStation()
 * having passed.
 */
#include "panels/KitchenPopup.h"

#include "economy/GameProcess.h"
#include "production/KitchenController.h"

namespace panels {

KitchenPopup::KitchenPopup(state::GameManager& game)
    : UpgradePanel(game, {economy::Location::Kitchen, "kitchenlv", "KitchenPopup"}) {}

void KitchenPopup::Show(production::KitchenController& floor) {
    // The floor is bound first because Show() returns at once without a station.
    kitchenController = &floor;
    Show();
}

bool KitchenPopup::HasStation() const {
    return kitchenController && kitchenController->kitchenData;
}

int32_t& KitchenPopup::SavedLevel() const {
    return kitchenController->kitchenData->level;
}

int32_t KitchenPopup::Floor() const {
    return kitchenController->kitchenData->floor;
}

int32_t KitchenPopup::CostReduction() const {
    return kitchenController->boostController.upgradeCostReduced;
}

std::vector<UpgradePanel::Figure> KitchenPopup::Figures(int32_t level) const {
    const economy::KitchenProperties& now = kitchenController->kitchenProperties;
    // Worked out fresh for `level`, while `now` refers to what the floor holds; comparing them
    // changes nothing on the floor.
    const economy::KitchenProperties then =
        Process().GetKitchenProperties(kitchenController->distance, Floor(), level, 1.0f);
    return {
        {currentTransporter, nextTransporter, Form::Integer, double(now.transporter),
         double(then.transporter)},
        {currentCapacity, nextCapacity, Form::Amount, now.transporterCapacity,
         then.transporterCapacity},
        {currentWorking, nextWorking, Form::Rate, now.workingSpeed, then.workingSpeed},
        {currentSpeed, nextSpeed, Form::Speed, now.walkingSpeed, then.walkingSpeed},
        {currentTotal, nextTotal, Form::Rate, now.totalExtraction, then.totalExtraction},
    };
}

void KitchenPopup::UpgradeStation() {
    kitchenController->Upgrade();
}

void KitchenPopup::Unbind() {
    // From here HasStation() is false, so a later cash change or upgrade call does nothing until
    // another floor is bound.
    kitchenController = nullptr;
}

}  // namespace panels
