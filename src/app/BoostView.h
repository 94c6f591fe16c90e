#pragma once
// The boosts' screens wired to the boost manager and the inventory: the round boost button of
// the bottom bar with its two faces (a boost runs: multiplier tag and time left; none runs:
// the video badge and the "Boost" caption), the boost popup of screens/BoostPopup.json (what
// one more video adds, its bars, the watch button, the way to the inventory) and the inventory
// popup of screens/InventoryPopup.json (the running boost, the item slots, the way to the
// shop).

#include <functional>

#include "app/Screens.h"
#include "economy/Configuration.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Vec2.h"

namespace engine {
class Clock;
class TaskScheduler;
}  // namespace engine
namespace localization {
class MainScreenString;
}  // namespace localization
namespace rewards {
class BoostManager;
class Inventory;
}  // namespace rewards

namespace app {

class BoostView {
public:
    // The boost button's place in the bottom bar, right of the settings button.
    static constexpr float kButtonX = -124.0f;

    struct Parts {
        rewards::BoostManager* boostManager = nullptr;
        rewards::Inventory* inventory = nullptr;
    };

    // Everything, in the game scene as GameScene builds it: the manager under /Systems, the
    // button in /BottomBar, both popups in /Popups below the confirmation dialog. Sets
    // GameManager's boostManager. `openShop` is the inventory's shop button (nothing when
    // empty). `tasks`, `clock` and `configuration` must outlive the scene.
    static Parts Build(Screens& screens, engine::Scene& scene, engine::TaskScheduler& tasks,
                       const engine::Clock& clock, const economy::Configuration& configuration,
                       localization::MainScreenString& mainScreen,
                       std::function<void()> openShop = {});
    // The same from the shipped screen files.
    static Parts Build(engine::Scene& scene, engine::TaskScheduler& tasks,
                       const engine::Clock& clock, const economy::Configuration& configuration,
                       localization::MainScreenString& mainScreen,
                       std::function<void()> openShop = {});

    // The parts on their own, for scenes of other shapes.
    static rewards::BoostManager& BuildManager(engine::Node& parent, engine::TaskScheduler& tasks,
                                               const engine::Clock& clock,
                                               const economy::Configuration& configuration);
    static void BuildButton(engine::Node& bottomBar, rewards::BoostManager& boosts,
                            localization::MainScreenString& mainScreen);
    // Layer "BoostPopup" at `index` of `popups` (negative: on top).
    static engine::Node& BuildPopup(Screens& screens, engine::Node& popups, int index,
                                    rewards::BoostManager& boosts);
    // Layer "InventoryPopup" at `index` of `popups`, with the inventory on it.
    static rewards::Inventory& BuildInventory(Screens& screens, engine::Node& popups, int index,
                                              rewards::BoostManager& boosts,
                                              std::function<void()> openShop);

    // One item slot of screens/InventorySlot.json: the card, the icon, the time, the count and
    // the use button.
    static engine::Template ItemSlot(Screens& screens);
};

}  // namespace app
