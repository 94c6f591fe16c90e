#pragma once
// The three upgrade popups of screens/KitchenPopup.json, ElevatorPopup.json and
// RestaurantPopup.json, each the window of screens/UpgradePanel.json with its station's rows,
// wired to their panels: the station's title and level, the bonus bar with its preview and
// diamonds, one row per figure (icon, caption, value now, gain of the chosen step), the step
// selector and the upgrade button with the price. Each panel sits on its popup layer.

#include <vector>

#include "app/Screens.h"
#include "engine/Label.h"
#include "engine/Node.h"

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
    // The one panel every kitchen floor opens, as layer "KitchenPopup". A floor's tap reaches
    // it through ShowKitchenPopup. Without `screens` the shipped files are read.
    static panels::KitchenPopup& BuildKitchenPopup(engine::Node& popups, state::GameManager& game,
                                                   Screens* screens = nullptr);
    // Layers "ElevatorPopup" and "RestaurantPopup", bound to their station both ways: the
    // panel reads the station, the station's upgrade tap opens the panel. The station must
    // outlive the panel.
    static panels::ElevatorPopup& BuildElevatorPopup(engine::Node& popups, state::GameManager& game,
                                                     production::ElevatorController& elevator,
                                                     Screens* screens = nullptr);
    static panels::RestaurantPopup& BuildRestaurantPopup(
        engine::Node& popups, state::GameManager& game,
        production::RestaurantController& restaurant, Screens* screens = nullptr);

    // What a floor's openKitchenPopup hook runs: the running scene's kitchen panel shows the
    // floor.
    static void ShowKitchenPopup(production::KitchenController& floor);

private:
    // One figure row: the row's name in the file and the label fields it fills.
    struct Row {
        const char* name;
        engine::Label** caption;
        engine::Label** current;
        engine::Label** next;
    };

    static void Bind(Screens& screens, engine::Node& layer, panels::UpgradePanel& panel,
                     const std::vector<Row>& rows);
};

}  // namespace app
