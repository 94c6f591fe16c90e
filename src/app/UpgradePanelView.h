#pragma once
// Builds the three upgrade popups: a framed window with the station's title and level, the
// bonus bar with its preview and diamonds, one row per figure (icon, caption, value now, gain
// of the chosen step), the step selector and the upgrade button with the price. Each popup is
// a hidden popup layer in the given parent, its panel component on the layer.

#include <vector>

#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Vec2.h"

namespace panels {
class ElevatorPopup;
class KitchenPopup;
class RestaurantPopup;
class UpgradePanel;
}  // namespace panels
namespace production {
class ElevatorController;
class KitchenController;
class RestaurantController;
}  // namespace production
namespace state {
class GameManager;
}

namespace app {

class UpgradePanelView {
public:
    static constexpr engine::Vec2 kWindow{480.0f, 640.0f};

    // The one panel every kitchen floor opens, as layer "KitchenPopup". A floor's tap reaches
    // it through ShowKitchenPopup.
    static panels::KitchenPopup& BuildKitchenPopup(engine::Node& popups, state::GameManager& game);
    // Layers "ElevatorPopup" and "RestaurantPopup", bound to their station both ways: the
    // panel reads the station, the station's upgrade tap opens the panel. The station must
    // outlive the panel.
    static panels::ElevatorPopup& BuildElevatorPopup(engine::Node& popups, state::GameManager& game,
                                                     production::ElevatorController& elevator);
    static panels::RestaurantPopup& BuildRestaurantPopup(
        engine::Node& popups, state::GameManager& game,
        production::RestaurantController& restaurant);

    // What a floor's openKitchenPopup hook runs: the running scene's kitchen panel shows the
    // floor.
    static void ShowKitchenPopup(production::KitchenController& floor);

private:
    // One figure row: its node name, icon sprite and the label fields it fills.
    struct Row {
        const char* name;
        const char* icon;
        engine::Label** caption;
        engine::Label** current;
        engine::Label** next;
    };

    static engine::Node& BuildWindow(engine::Node& layer, panels::UpgradePanel& panel);
    static void BuildLevel(engine::Node& window, panels::UpgradePanel& panel);
    static void BuildSteps(engine::Node& window, panels::UpgradePanel& panel);
    static void BuildUpgradeButton(engine::Node& window, panels::UpgradePanel& panel);
    static void BuildRows(engine::Node& window, const std::vector<Row>& rows);
    static void BuildRow(engine::Node& rows, const Row& row, float y);
};

}  // namespace app
