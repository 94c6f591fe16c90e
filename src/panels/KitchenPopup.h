#pragma once
// The upgrade panel of the kitchen floors. One panel serves every floor: a tap on a floor
// binds that floor and shows its cooks, load, cooking and walking speed and production, the
// price of the chosen step and the diamonds it would pay.

#include "engine/Label.h"
#include "panels/UpgradePanel.h"
#include "state/Singleton.h"

namespace production {
class KitchenController;
}

namespace panels {

class KitchenPopup : public state::Singleton<KitchenPopup>, public UpgradePanel {
public:
    // Not default-constructible on purpose: the scene builds the one panel, wired.
    explicit KitchenPopup(state::GameManager& game);

    // Binds `kitchenController` (the floor that was tapped) and shows it. Another floor's tap
    // while the panel is up switches it over without the opening sound.
    void Show(production::KitchenController& kitchenController);
    using UpgradePanel::Show;

    // The bound floor; null while the panel is closed.
    production::KitchenController* kitchenController = nullptr;

    engine::Label* currentTransporter = nullptr;
    engine::Label* nextTransporter = nullptr;
    engine::Label* currentCapacity = nullptr;
    engine::Label* nextCapacity = nullptr;
    engine::Label* currentWorking = nullptr;
    engine::Label* nextWorking = nullptr;
    engine::Label* currentSpeed = nullptr;
    engine::Label* nextSpeed = nullptr;

protected:
    bool HasStation() const override;
    int32_t& SavedLevel() const override;
    int32_t Floor() const override;
    int32_t CostReduction() const override;
    std::vector<Figure> Figures(int32_t level) const override;
    void UpgradeStation() override;
    void Unbind() override;
};

}  // namespace panels
