#pragma once
// The shop of screens/Shop.json wired to its ShopManager (the player's cash and diamonds, four
// section buttons and the scrolling list of the four sections: cash, boost items, diamonds
// with the free-diamonds offer, packs). The catalogue itself, ids, prices, amounts and times,
// is kept here.

#include <functional>

#include "app/Screens.h"
#include "economy/Configuration.h"
#include "engine/Node.h"
#include "engine/Scene.h"

namespace production {
class CoinItemPool;
}
namespace rewards {
class ShopManager;
}

namespace app {

class ShopView {
public:
    struct Hooks {
        // The coins that carry bought cash (to the shop's cash display unless coinTarget is
        // given); with no pool the cash is credited at once.
        production::CoinItemPool* coinItemPool = nullptr;
        engine::Node* coinTarget = nullptr;
        // The free-diamonds offer's button; nothing when empty.
        std::function<void()> openFreeDiamonds;
    };

    // The popup "Shop" in /Popups below the confirmation dialog (over the inventory when built
    // after it), as GameScene builds it; the bar's button is BottomBarView's. Sets
    // GameManager's shop cash and diamond labels, so it must run before GameManager::Start.
    // `configuration` must outlive the scene.
    static rewards::ShopManager& Build(Screens& screens, engine::Scene& scene,
                                       const economy::Configuration& configuration, Hooks hooks);

private:
    // Layer "Shop" at `index` of `popups` (negative: on top).
    static rewards::ShopManager& BuildPopup(Screens& screens, engine::Node& popups, int index,
                                            const economy::Configuration& configuration,
                                            Hooks hooks);
};

}  // namespace app
