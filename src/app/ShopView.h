#pragma once
// Builds the shop and wires its ShopManager: the bottom bar's shop button, and a framed
// window with the player's cash and diamonds, four section buttons and the scrolling list of
// the four sections (cash, boost items, diamonds with the free-diamonds offer, packs). The
// catalogue itself, ids, prices, amounts and times, is kept here with the layout.

#include <functional>

#include "economy/Configuration.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Vec2.h"

namespace production {
class CoinItemPool;
}
namespace localization {
class ShopeeString;
}
namespace rewards {
class ShopManager;
}

namespace app {

class ShopView {
public:
    // The shop button's place in the bottom bar, at its right end.
    static constexpr float kButtonX = 214.0f;
    static constexpr engine::Vec2 kWindow{480.0f, 820.0f};
    // The card art (140 x 184) a little smaller, so three fit inside the frame.
    static constexpr engine::Vec2 kCard{132.0f, 174.0f};

    struct Hooks {
        // The coins that carry bought cash (to the shop's cash display unless coinTarget is
        // given); with no pool the cash is credited at once.
        production::CoinItemPool* coinItemPool = nullptr;
        engine::Node* coinTarget = nullptr;
        // The free-diamonds offer's button; nothing when empty.
        std::function<void()> openFreeDiamonds;
    };

    // Everything, in the game scene as GameScene builds it: the popup "Shop" in /Popups below
    // the confirmation dialog (over the inventory when built after it), the button "Shop" in
    // /BottomBar. Sets GameManager's shop cash and diamond labels, so it must run before
    // GameManager::Start. `configuration` must outlive the scene.
    static rewards::ShopManager& Build(engine::Scene& scene,
                                       const economy::Configuration& configuration, Hooks hooks);

    // The parts on their own. Layer "Shop" at `index` of `popups` (negative: on top).
    static rewards::ShopManager& BuildPopup(engine::Node& popups, int index,
                                            const economy::Configuration& configuration,
                                            Hooks hooks);
    static void BuildButton(engine::Node& bottomBar, rewards::ShopManager& shop);

private:
    // Each section is a node whose pivot is its heading; what it offers lies below it. They
    // return the height they take.
    static float BuildCoins(engine::Node& section, rewards::ShopManager& shop);
    static float BuildBoosts(engine::Node& section, rewards::ShopManager& shop,
                             localization::ShopeeString& captions);
    static float BuildDiamonds(engine::Node& section, rewards::ShopManager& shop,
                               localization::ShopeeString& captions,
                               std::function<void()> openFreeDiamonds);
    static float BuildPacks(engine::Node& section, rewards::ShopManager& shop,
                            const economy::Configuration& configuration);
    static void BuildBar(engine::Node& window, localization::ShopeeString& captions);
};

}  // namespace app
