#pragma once
// The elevator's upgrade panel: the cabin's load, loading speed, movement speed and
// transport rate now and after the chosen step, its price and the diamonds it would pay.

#include "engine/Component.h"
#include "engine/Label.h"
#include "panels/UpgradePanel.h"

namespace production {
class ElevatorController;
}

namespace panels {

class ElevatorPopup : public engine::Component, public UpgradePanel {
public:
    explicit ElevatorPopup(state::GameManager& game);

    // The one elevator, wired by the scene.
    production::ElevatorController* elevatorController = nullptr;

    engine::Label* currentLoad = nullptr;
    engine::Label* nextLoad = nullptr;
    engine::Label* currentLoading = nullptr;
    engine::Label* nextLoading = nullptr;
    engine::Label* currentSpeed = nullptr;
    engine::Label* nextSpeed = nullptr;

protected:
    bool HasStation() const override;
    int32_t& SavedLevel() const override;
    int32_t CostReduction() const override;
    std::vector<Figure> Figures(int32_t level) const override;
    void UpgradeStation() override;
};

}  // namespace panels
