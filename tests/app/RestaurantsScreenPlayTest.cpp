// The other restaurants as the player sees them, played headless: the world in the look of
// the restaurant in view, the bottom bar's button to the restaurants screen, its cards and the
// switch made from one, and the lasting multiplier on the screen and beside the HUD's income.

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Declared.h"
#include "PlayerFixture.h"
#include "engine/Picture.h"
#include "localization/NOLTLocalization.h"

namespace {

std::string Text(std::string_view id) {
    return Nolt::NOLTLocalization::getString(id);
}

class RestaurantsScreenPlayTest : public PlayerFixture {
protected:
    RestaurantsScreenPlayTest() : PlayerFixture("kt-restaurants-screen") {}

    // A restaurant of `floors` floors at level 1, stamped now.
    state::Restaurant Built(int32_t floors) const {
        state::Restaurant restaurant =
            state::NewRestaurant(configuration, engine::TimeText::Format(clock.Now()));
        for (int32_t floor = 0; floor < floors; ++floor) {
            restaurant.kitchen.push_back(state::KitchenData{1, floor, 0.0});
        }
        const int32_t step = configuration.kitchen.barrierStep;
        restaurant.barrier.nextBarrierFloor = (floors / step + 1) * step;
        return restaurant;
    }

    // A save past the tutorial with these restaurants, `target` in view.
    void StoreRestaurants(std::vector<state::Restaurant> restaurants, int32_t target) {
        state::Database save = NewSave();
        save.tutorialCompleted = {1, 2, 3, 4, 5, 6};
        save.restaurant.clear();
        for (state::Restaurant& restaurant : restaurants) {
            save.restaurant.push_back(std::move(restaurant));
        }
        save.targetRestaurant = target;
        StoreSave(save);
    }

    std::string SpriteAt(const std::string& path) {
        const auto* picture = ComponentAt<engine::Picture>(path);
        return picture ? picture->Sprite() : std::string();
    }
};

TEST_F(RestaurantsScreenPlayTest, TheWorldStandsInThePlaceOfTheRestaurantInView) {
    struct Case {
        int32_t target;
        const char* sky;
        const char* floor;
        const char* counter;
        const char* sign;
    };
    const Case cases[] = {
        {0, "world/sky_top", "world/kitchen_floor", "world/counter", "showapptitle"},
        {1, "looks/harbour/sky_top", "looks/harbour/kitchen_floor", "looks/harbour/counter",
         "restaurantharbour"},
        {2, "looks/sky_garden/sky_top", "looks/sky_garden/kitchen_floor",
         "looks/sky_garden/counter", "restaurantsky"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        StoreRestaurants({Built(configuration.kitchen.maxFloor), Built(3), Built(2)}, c.target);
        Launch();
        EXPECT_EQ(SpriteAt(Declared("World", "Stack/Tower/Sky")), c.sky);
        EXPECT_EQ(SpriteAt(DeclaredCopy("KitchenFloor", "Floor1", "Background")), c.floor);
        EXPECT_EQ(SpriteAt(Declared("Restaurant", "Counter")), c.counter);
        EXPECT_EQ(TextAt(Declared("World", "Stack/Tower/Name")), Text(c.sign));
        // What no look redraws stays the world's.
        EXPECT_EQ(SpriteAt(DeclaredCopy("KitchenFloor", "Floor1", "Stove")), "world/stove");
    }
}

}  // namespace
