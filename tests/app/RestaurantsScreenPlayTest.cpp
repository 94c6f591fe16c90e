// The other restaurants as the player sees them, played headless: the world in the look of
// the restaurant in view, the bottom bar's button to the restaurants screen, its cards and the
// switch made from one, and the lasting multiplier on the screen and beside the HUD's income.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Declared.h"
#include "PlayerFixture.h"
#include "engine/Label.h"
#include "engine/Picture.h"
#include "engine/desktop/FontLocator.h"
#include "engine/desktop/TextRenderer.h"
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
        restaurant.barrier.nextBarrierFloor = NextBarrierAbove(floors);
        return restaurant;
    }

    // A save past the tutorial with these restaurants, `target` in view.
    void StoreRestaurants(std::vector<state::Restaurant> restaurants, int32_t target) {
        StoreSave(RestaurantsSave(std::move(restaurants), target));
    }

    // A node of restaurant `index`'s card on the open restaurants screen.
    static std::string CardAt(int index, const std::string& relative) {
        return Declared("Restaurants", "Window/List/Cards") + "/Card" + std::to_string(index + 1) +
               "/" + relative;
    }

    // A button the bar shows, where it stands, and how far its caption's ink reaches as the
    // window draws it.
    struct Standing {
        std::string name;
        float x = 0.0f;
        float inkLeft = 0.0f;
        float inkRight = 0.0f;
    };

    // The bar's shown buttons, left to right.
    std::vector<Standing> BarButtons(engine::desktop::TextRenderer& text) {
        std::vector<Standing> standing;
        engine::Node& bar = At(Declared("BottomBar"));
        for (int i = 0; i < bar.ChildCount(); ++i) {
            engine::Node& button = *bar.Child(i);
            if (!button.IsShown()) {
                continue;
            }
            Standing one{button.Name(), button.position.x, button.position.x, button.position.x};
            for (const engine::Label* label : button.GetComponentsInChildren<engine::Label>()) {
                const engine::Node& node = label->GetNode();
                if (node.Name() != "Title" || !node.IsShownInHierarchy()) {
                    continue;
                }
                const std::optional<engine::desktop::TextInk> ink = text.Measure(*label, 1.0f);
                EXPECT_TRUE(ink) << node.Path() << " draws no caption";
                if (ink) {
                    const float left =
                        node.WorldPosition().x - bar.WorldPosition().x - ink->width / 2.0f;
                    one.inkLeft = left + static_cast<float>(ink->left);
                    one.inkRight = left + static_cast<float>(ink->right);
                }
            }
            standing.push_back(one);
        }
        std::sort(standing.begin(), standing.end(),
                  [](const Standing& a, const Standing& b) { return a.x < b.x; });
        return standing;
    }

    // The shown buttons stand evenly across the bar, in the order its file declares them, and
    // no caption reaches its neighbour's.
    void ExpectEvenBar(engine::desktop::TextRenderer& text, std::size_t count) {
        const std::vector<Standing> standing = BarButtons(text);
        ASSERT_EQ(standing.size(), count);
        const float width = At(Declared("BottomBar")).size.x;
        const float step = width / static_cast<float>(count);
        EXPECT_NEAR(standing.front().x + width / 2.0f, step / 2.0f, 0.01f) << "left margin";
        EXPECT_NEAR(width / 2.0f - standing.back().x, step / 2.0f, 0.01f) << "right margin";
        for (std::size_t i = 1; i < standing.size(); ++i) {
            EXPECT_NEAR(standing[i].x - standing[i - 1].x, step, 0.01f)
                << standing[i - 1].name << " to " << standing[i].name;
            EXPECT_LT(standing[i - 1].inkRight, standing[i].inkLeft)
                << standing[i - 1].name << "'s caption reaches " << standing[i].name << "'s";
        }
        std::vector<app::ScreenFile::Node> declared = DeclaredFile("BottomBar").root.children;
        std::stable_sort(declared.begin(), declared.end(),
                         [](const auto& a, const auto& b) { return a.position.x < b.position.x; });
        std::vector<std::string> order;
        for (const app::ScreenFile::Node& node : declared) {
            if (Shown(Declared("BottomBar", node.name))) {
                order.push_back(node.name);
            }
        }
        std::vector<std::string> seen;
        for (const Standing& one : standing) {
            seen.push_back(one.name);
        }
        EXPECT_EQ(seen, order);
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
        const char* shaft;
        const char* sign;
    };
    const Case cases[] = {
        {0, "world/sky_top", "world/kitchen_floor", "world/counter", "world/elevator_shaft",
         "showapptitle"},
        {1, "looks/harbour/sky_top", "looks/harbour/kitchen_floor", "looks/harbour/counter",
         "looks/harbour/elevator_shaft", "restaurantharbour"},
        {2, "looks/sky_garden/sky_top", "looks/sky_garden/kitchen_floor",
         "looks/sky_garden/counter", "looks/sky_garden/elevator_shaft", "restaurantsky"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target);
        StoreRestaurants({Built(configuration.kitchen.maxFloor), Built(3), Built(2)}, c.target);
        Launch();
        Frames(1);
        EXPECT_EQ(SpriteAt(Declared("World", "Stack/Tower/Sky")), c.sky);
        EXPECT_EQ(SpriteAt(DeclaredCopy("KitchenFloor", "Floor1", "Background")), c.floor);
        EXPECT_EQ(SpriteAt(Declared("Restaurant", "Counter")), c.counter);
        EXPECT_EQ(TextAt(Declared("World", "Stack/Tower/Name")), Text(c.sign));
        // The shaft beside the floors goes as the shaft above them.
        EXPECT_EQ(SpriteAt(Declared("Elevator", "Shaft/Restaurant1")), c.shaft);
        EXPECT_EQ(SpriteAt(Declared("Elevator", "Shaft") + "/Floor1"), c.shaft);
        // What no look redraws stays the world's.
        EXPECT_EQ(SpriteAt(DeclaredCopy("KitchenFloor", "Floor1", "Stove")), "world/stove");
    }
}

// The restaurants button comes when a second restaurant does: until then the bar's other five
// buttons share its width with no gap, and then all six do, their captions apart in either
// language.
TEST_F(RestaurantsScreenPlayTest, TheBarsShownButtonsStandEvenlyAcrossItWithTheRestaurantsOrNot) {
    const auto faces = engine::desktop::FontLocator::GameFaces();
    ASSERT_TRUE(faces.latin && faces.cjk) << "the window's fonts are not installed";
    engine::desktop::TextRenderer text(nullptr, faces.latin, faces.cjk);
    const std::string button = Declared("BottomBar", "Restaurants");
    for (const char* code : {"en", "zh"}) {
        SCOPED_TRACE(code);
        game.reset();
        StoreSave(NewSave());
        language = code;
        Launch();
        Frames(1);
        ASSERT_FALSE(Shown(button));
        ExpectEvenBar(text, 5);

        StoreRestaurants({Built(configuration.kitchen.maxFloor), Built(3)}, 0);
        Launch();
        Frames(1);
        ASSERT_TRUE(Shown(button));
        ExpectEvenBar(text, 6);
    }
}

TEST_F(RestaurantsScreenPlayTest, TheBarsButtonOpensTheRestaurantsAndACardGoesToItsRestaurant) {
    const int32_t top = configuration.kitchen.maxFloor;
    const std::string button = Declared("BottomBar", "Restaurants");
    const std::string screen = Declared("Restaurants");
    const std::string badge = Declared("HUD", "Idle/Lasting");
    const std::string all = std::to_string(top);

    // One restaurant far from its last floor: nothing to show yet.
    StoreRestaurants({Built(3)}, 0);
    Launch();
    Frames(1);
    EXPECT_FALSE(Shown(button));
    EXPECT_FALSE(Shown(badge));

    // The first finished, the second opened.
    StoreRestaurants({Built(top), Built(3)}, 0);
    Launch();
    Frames(1);
    ASSERT_TRUE(Shown(button));
    ASSERT_TRUE(Shown(badge));
    EXPECT_EQ(TextAt(badge + "/Text"), "x2");
    ASSERT_TRUE(Click(button));
    ASSERT_TRUE(Shown(screen));
    EXPECT_EQ(TextAt(Declared("Restaurants", "Window/Lasting/Text")),
              Nolt::NOLTLocalization::getFormatted("restaurantslastingone", {"2"}));

    EXPECT_EQ(TextAt(CardAt(0, "Name")), Text("showapptitle"));
    EXPECT_EQ(TextAt(CardAt(0, "Floors")), "Floors: " + all + "/" + all);
    EXPECT_EQ(TextAt(CardAt(0, "State")), Text("restaurantinview"));
    EXPECT_FALSE(Shown(CardAt(0, "Go")));
    EXPECT_EQ(TextAt(CardAt(1, "Name")), Text("restaurantharbour"));
    EXPECT_EQ(TextAt(CardAt(1, "Floors")), "Floors: 3/" + all);
    EXPECT_EQ(TextAt(CardAt(1, "State")), Text("restaurantopen"));
    EXPECT_EQ(SpriteAt(CardAt(1, "Sky")), "looks/harbour/sky_top");
    EXPECT_EQ(TextAt(CardAt(2, "Name")), Text("restaurantsky"));
    EXPECT_EQ(TextAt(CardAt(2, "State")),
              "Opens when " + Text("restaurantharbour") + " has all " + all + " floors");
    EXPECT_FALSE(Shown(CardAt(2, "Go")));
    EXPECT_FALSE(Shown(CardAt(2, "Floors")));

    ASSERT_TRUE(Click(CardAt(1, "Go")));
    EXPECT_FALSE(Shown(screen));
    ASSERT_TRUE(game->RestartRequested());
    Restart();
    Frames(1);
    EXPECT_EQ(Record().targetRestaurant, 1);
    EXPECT_EQ(SpriteAt(Declared("World", "Stack/Tower/Sky")), "looks/harbour/sky_top");
    EXPECT_EQ(TextAt(badge + "/Text"), "x2") << "the first's floors count everywhere";

    // And back: the card of the one left says what it is now.
    ASSERT_TRUE(Click(button));
    EXPECT_EQ(TextAt(CardAt(1, "State")), Text("restaurantinview"));
    EXPECT_EQ(TextAt(CardAt(0, "State")), Text("restaurantfinished"));
    EXPECT_EQ(SpriteAt(CardAt(0, "Sky")), "world/sky_top");
    ASSERT_TRUE(Click(CardAt(0, "Go")));
    ASSERT_TRUE(game->RestartRequested());
    Restart();
    EXPECT_EQ(Record().targetRestaurant, 0);
    EXPECT_EQ(SpriteAt(Declared("World", "Stack/Tower/Sky")), "world/sky_top");
}

}  // namespace
