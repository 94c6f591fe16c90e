#pragma once
// The restaurant's upgrade panel: the waiters, their load, loading and walking speed and
// the transport rate now and after the chosen step, its price and the diamonds it would pay.

#include "engine/Component.h"
#include "engine/Label.h"
#include "panels/UpgradePanel.h"

namespace production {
class RestaurantController;
}

namespace panels {

class RestaurantPopup : public engine::Component, public UpgradePanel {
public:
    explicit RestaurantPopup(state::GameManager& game);

    // The one restaurant, wired by the scene.
    production::RestaurantController* restaurantController = nullptr;

    engine::Label* currentWaiter = nullptr;
    engine::Label* nextWaiter = nullptr;
    engine::Label* currentLoadPerWaiter = nullptr;
    engine::Label* nextLoadPerWaiter = nullptr;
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
