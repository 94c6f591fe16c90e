#pragma once
// The bottom bar of screens/BottomBar.json bound to what its round buttons open and show: the
// settings, the restaurants, the managers' overview, the boosts (the button's two faces: a boost
// runs, or none does), the free diamonds (the badge while the daily claim waits) and the shop. A
// button is one node of the file and one action here.

#include <functional>

#include "app/Screens.h"
#include "engine/Node.h"

namespace localization {
class MainScreenString;
}
namespace rewards {
class BoostManager;
class GetFreeCoin;
class ShopManager;
}  // namespace rewards

namespace app {

class RestaurantMarks;

class BottomBarView {
public:
    // What the buttons reach. A bar built beside a few screens only (a test's) leaves the
    // buttons of the missing ones doing nothing and their nodes to no one.
    struct Parts {
        std::function<void()> openSettings = {};
        std::function<void()> openOverview = {};
        rewards::BoostManager* boosts = nullptr;
        // Takes the boost button's idle caption.
        localization::MainScreenString* mainScreen = nullptr;
        rewards::GetFreeCoin* freeDiamonds = nullptr;
        rewards::ShopManager* shop = nullptr;
        // The restaurants screen, and the marks that show its button while it has a use.
        std::function<void()> openRestaurants = {};
        RestaurantMarks* restaurants = nullptr;
    };

    // Binds `bar`, the screen "BottomBar" as built, once the parts exist; false, with the
    // screens' Error(), when the file and the bar's table disagree.
    static bool Bind(Screens& screens, engine::Node& bar, const Parts& parts);
};

}  // namespace app
