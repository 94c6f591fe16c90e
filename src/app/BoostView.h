#pragma once
// The boosts' screens wired to the boost manager and the inventory: the boost popup of
// screens/BoostPopup.json (what one more video adds, its bars, the watch button, the way to the
// inventory) and the inventory popup of screens/InventoryPopup.json (the running boost, the
// item slots, the way to the shop). The bar's boost button is BottomBarView's.

#include <functional>

#include "app/Screens.h"
#include "economy/Configuration.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Template.h"

namespace engine {
class Clock;
class TaskScheduler;
}  // namespace engine
namespace rewards {
class BoostManager;
class Inventory;
}  // namespace rewards

namespace app {

class BoostView {
public:
    struct Parts {
        rewards::BoostManager* boostManager = nullptr;
        rewards::Inventory* inventory = nullptr;
    };

    // Everything but the bar's button (BottomBarView), in the game scene as GameScene builds
    // it: the manager under /Systems, both popups in /Popups below the confirmation dialog.
    // Sets GameManager's boostManager. `openShop` is the inventory's shop button (nothing when
    // empty). `tasks`, `clock` and `configuration` must outlive the scene.
    static Parts Build(Screens& screens, engine::Scene& scene, engine::TaskScheduler& tasks,
                       const engine::Clock& clock, const economy::Configuration& configuration,
                       std::function<void()> openShop = {});

private:
    static rewards::BoostManager& BuildManager(engine::Node& parent, engine::TaskScheduler& tasks,
                                               const engine::Clock& clock,
                                               const economy::Configuration& configuration);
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
