/*
 * Supplies the shared upgrade panel with the elevator's data: its saved level, cost reduction,
 * current and next figures, and the upgrade call. Apart from HasStation, the methods use the
 * controller unchecked, so they need a station that HasStation has confirmed.
 */
#include "panels/ElevatorPopup.h"

#include "economy/GameProcess.h"
#include "production/ElevatorController.h"
#include "state/GameManager.h"

namespace panels {

ElevatorPopup::ElevatorPopup(state::GameManager& game)
    : UpgradePanel(game, {economy::Location::Elevator, "elevatorlv", "ElevatorPopup"}) {}

bool ElevatorPopup::HasStation() const {
    return elevatorController && elevatorController->elevatorData;
}

// Returns a reference into the elevator's own data, so writing through it changes the stored
// level.
int32_t& ElevatorPopup::SavedLevel() const {
    return elevatorController->elevatorData->level;
}

int32_t ElevatorPopup::CostReduction() const {
    return elevatorController->boostController.upgradeCostReduced;
}

std::vector<UpgradePanel::Figure> ElevatorPopup::Figures(int32_t level) const {
    // Two units per floor served right now.
    const auto* floors = elevatorController->kitchenController;
    // With three floors the shaft length passed below is 3 × floorDistance; without a floor list
    // it is 0.
    const float count = floors ? static_cast<float>(floors->size()) : 0.0f;
    const economy::ElevatorProperties& now = elevatorController->elevatorProperties;
    // The current figures are the station's live ones, while these are worked out afresh for the
    // given level and leave the station unchanged.
    const economy::ElevatorProperties then =
        Process().GetElevatorProperties(state::GameManager::floorDistance * count, level);
    return {
        {currentLoad, nextLoad, Form::Amount, now.load, then.load},
        {currentLoading, nextLoading, Form::Rate, now.loadingSpeed, then.loadingSpeed},
        {currentSpeed, nextSpeed, Form::Speed, now.movementSpeed, then.movementSpeed},
        {currentTotal, nextTotal, Form::Rate, now.transportation, then.transportation},
    };
}

void ElevatorPopup::UpgradeStation() {
    elevatorController->Upgrade();
}

}  // namespace panels
