// The restaurant's view and the coin layer as the scene builds them: what the builders wire,
// where things stand in pixels, that the controls reach the controller, and that every
// sprite they name is in content/.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "Declared.h"
#include "TempFolder.h"
#include "app/CashFeedbackView.h"
#include "app/ElevatorView.h"
#include "app/Layout.h"
#include "app/RestaurantView.h"
#include "app/Screens.h"
#include "app/TowerLayout.h"
#include "economy/ConfigurationLoader.h"
#include "engine/Button.h"
#include "engine/FakeClock.h"
#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Picture.h"
#include "engine/Random.h"
#include "engine/RunContext.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/SkeletonLibrary.h"
#include "localization/NOLTLocalization.h"
#include "managers/slot/ManagerController.h"
#include "production/CoinItem.h"
#include "production/JumpCash.h"
#include "production/ObjectPool.h"
#include "production/RandomChef.h"
#include "production/WaiterController.h"
#include "services/NOLTContext.h"
#include "shell/Tracking.h"
#include "state/GameManager.h"

namespace {

using engine::Node;
using engine::Vec3;

// The constructor builds in an order the parts depend on: the hub and the tower first, then the
// elevator, which the restaurant's builder takes, and the coin layer last. Tests call
// game->Start() themselves, so they can change the database before the hub reads it.
class RestaurantViewTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    RestaurantViewTest() {
        loop.Time().SetFixedStep(kFrame);
        Nolt::NOLTLocalization::setLanguage("en");
        auto loaded = economy::ConfigurationLoader::LoadFile(std::string(KT_DEFAULT_CONTENT_DIR) +
                                                             "/balance.json");
        EXPECT_TRUE(loaded.value.has_value()) << loaded.error;
        // EXPECT_TRUE does not stop a constructor, so a failed load goes on with default figures
        // and the failure is reported with the loader's error.
        configuration = loaded.value.value_or(economy::Configuration{});
        // The one restaurant record, which the tests reach as database.restaurant[0].
        database.restaurant.push_back(state::Restaurant{});

        Node& root = scene.Root();
        root.AddChild("Tracking").AddComponent<shell::Tracking>();
        game = &root.AddChild("GameManager").AddComponent<state::GameManager>();
        // The hub works on the fixture's own objects through these pointers, so tests can read the
        // results straight from database.
        game->database = &database;
        game->configuration = &configuration;
        game->process = &process;

        // As the game scene lays the tower out: the world's tower with the dining room above
        // the floors' container, the HUD's cash at the top.
        app::TowerLayout& layout = app::TowerLayout::Build(screens, root);
        Node& tower = *layout.top;
        game->kitchenContent = layout.kitchens;
        restaurantNode = &screens.Build("Restaurant", tower, game->kitchenContent->IndexInParent());
        elevator = &app::ElevatorView::Build(screens, tower, *layout.kitchens, loop.Tasks(), clock,
                                             {}, {}, &figures);
        game->elevator = elevator;

        // Has to come before the coin layer, which looks up the HUD's cash icon as its target and
        // must be the root's last child.
        screens.Build("HUD", root);

        // The two callbacks only note their name in opened, so a test can see which button was
        // wired to which popup, and in what order they were pressed.
        restaurant = &app::RestaurantView::Build(
            screens, *restaurantNode, *elevator, loop.Tasks(), clock, looks,
            [this] { opened.push_back("restaurant popup"); },
            [this] { opened.push_back("manager popup"); }, &figures);
        game->restaurant = restaurant;
        coins = app::CashFeedbackView::Build(root, scene.Find(Declared("HUD", "Cash/Icon")),
                                             loop.Tasks(), looks);
    }

    // Frames of 1/60 s: 60 of them are one second of game time.
    void Step(int frames = 1) { loop.RunFixedFrames(static_cast<uint64_t>(frames), kFrame); }

    // Returns the number of frames stepped before done() held, 0 when it holds already, or -1 when
    // it never did. The default limit of 3600 frames is 60 seconds of game time, so a condition
    // that is never met fails the test instead of hanging it.
    int StepUntil(const std::function<bool()>& done, int maxFrames = 60 * 60) {
        for (int frames = 0; frames <= maxFrames; ++frames) {
            if (done()) {
                return frames;
            }
            Step();
        }
        return -1;
    }

    // The path is relative to the restaurant's node and must name a node that carries a Button.
    engine::Button& ButtonAt(const std::string& path) {
        Node* node = restaurantNode->Find(path);
        EXPECT_NE(node, nullptr) << path;
        return *node->GetComponent<engine::Button>();
    }

    engine::Log quiet{engine::Log::Echo::Quiet};
    TempFolder folder{"restaurant-view"};
    Nolt::NOLTContext nolt{engine::Paths(KT_DEFAULT_CONTENT_DIR, folder.Path()), nullptr};
    engine::FakeClock clock{std::chrono::system_clock::now()};
    economy::Configuration configuration;
    economy::GameProcess process{configuration};
    state::Database database;
    engine::SkeletonLibrary figures{std::string(KT_DEFAULT_CONTENT_DIR) + "/animations"};
    // A fixed seed gives the same run of random looks in each test.
    engine::Random looks{5};
    std::vector<std::string> opened;
    app::Screens screens = app::Screens::Shipped();

    engine::GameLoop loop{scene};
    engine::Scene scene;
    engine::RunContext run{quiet, nolt, nolt.localization, scene};

    // These point into the scene's tree, which owns the nodes and components; the constructor sets
    // them.
    state::GameManager* game = nullptr;
    Node* restaurantNode = nullptr;
    production::ElevatorController* elevator = nullptr;
    production::RestaurantController* restaurant = nullptr;
    app::CashFeedbackView::Parts coins;
};

TEST_F(RestaurantViewTest, TheWaitersRestAtTheCounterOnTheStageFacingTheElevatorAtPixelSize) {
    game->Start();
    ASSERT_EQ(restaurant->waiterController.size(), 1u);
    const production::WaiterController& waiter = *restaurant->waiterController[0];
    const Node& view = waiter.GetNode();
    EXPECT_EQ(view.Parent(), restaurant->restaurantGroup);
    EXPECT_EQ(view.position, app::RestaurantView::kGatheringPoint);
    EXPECT_EQ(waiter.exploitedPoint, app::RestaurantView::kExploitedPoint);
    EXPECT_EQ(waiter.animator->ClipName(), production::WaiterController::kRest);
    EXPECT_EQ(waiter.animatorTransform->yaw, 180.0f);

    // In canvas pixels: the counter spot is 4.2 units from the canvas's left edge, on the
    // dining room's floor line (y 200 of the 260 px storey that starts at 240 + 116).
    const Vec3 feet = view.WorldPosition();
    // x is checked in world pixels, while the positions above are in the parent's own units.
    EXPECT_FLOAT_EQ(feet.x, 4.2f * app::Layout::kPixelsPerUnit);
    EXPECT_FLOAT_EQ(feet.y, 116.0f + 240.0f + 200.0f);
    const Node& figure = *waiter.animatorTransform;
    // A point 10 to the right in the figure's own space lands 10 * 1.3 = 13 pixels to the left,
    // because the half turn reverses x.
    EXPECT_FLOAT_EQ(figure.PointToWorld({10, 0, 0}).x - figure.WorldPosition().x, -13.0f)
        << "drawn 1.3 times its art, mirrored";
    const Node& carried = waiter.cashText->GetNode();
    EXPECT_FALSE(carried.IsShown());
    // y grows downwards, so higher up is a smaller number: below 556 - 80 = 476 here.
    EXPECT_LT(carried.WorldPosition().y, feet.y - 80.0f) << "over the waiter's head";
    // The gathering point hangs elsewhere in the tree, so it is brought into the group's space,
    // the one in which the waiter's position is given.
    EXPECT_EQ(
        restaurant->restaurantGroup->PointToLocal(restaurant->gatheringPoint->WorldPosition()),
        view.position);
}

TEST_F(RestaurantViewTest, TheControlsReachTheRestaurant) {
    // Set before Start, so the hub begins with food already at the counter. With the 10 that
    // SetCash adds below, the waiter has 60 to carry, the sum the pop-up shows.
    database.restaurant[0].elevator.cash = 50.0;
    game->Start();
    EXPECT_EQ(restaurant->levelText->Text(), "Level\n1");

    ASSERT_TRUE(ButtonAt("Upgrade").Click());
    ASSERT_TRUE(ButtonAt("Manager/Empty").Click());
    EXPECT_THAT(opened, ::testing::ElementsAre("restaurant popup", "manager popup"));
    EXPECT_EQ(restaurant->managerController->boostController, &restaurant->boostController);

    // The step-4 pointer is the one the elevator shows when food comes up.
    EXPECT_EQ(elevator->tutorial_4, restaurant->tutorial_4);
    elevator->SetCash(10.0);
    EXPECT_TRUE(restaurant->tutorial_4->IsShown());

    // One tap has two effects to check: the pointer goes away and the waiter sets off.
    ASSERT_TRUE(ButtonAt("Tap").Click());
    EXPECT_FALSE(restaurant->tutorial_4->IsShown());
    EXPECT_FALSE(restaurant->waiterController[0]->isIdle);
    // The balance starts at 0 and rises only when the waiter delivers, so this waits out the whole
    // trip.
    ASSERT_GE(StepUntil([&] { return database.cash > 0.0; }), 0);

    // The pop-up comes up at the till, in the restaurant's pixels, from the pool.
    const Node* popUp = nullptr;
    // Leaves popUp on the last child, or null when there is none, which the assertion then
    // reports.
    for (int i = 0; i < restaurant->jumpCashPosition->ChildCount(); ++i) {
        popUp = restaurant->jumpCashPosition->Child(i);
    }
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->WorldPosition(), restaurant->jumpCashPosition->WorldPosition());
    EXPECT_EQ(popUp->GetComponent<production::JumpCash>()->cashText->Text(), "60");
    // Of the two, one is on show and one still waits.
    EXPECT_EQ(production::ObjectPool::Instance().Waiting("JumpCash"), 1u) << "two made up front";
}

// The hub is not started here, so stepping the loop alone has to bring the change of pose.
TEST_F(RestaurantViewTest, TheCookBehindTheCounterChangesPoses) {
    const Node* chef = restaurantNode->Find("Chef");
    ASSERT_NE(chef, nullptr);
    // Siblings are drawn in order, so a lower index puts the cook behind the counter.
    EXPECT_LT(chef->IndexInParent(), restaurantNode->Find("Counter")->IndexInParent());
    const auto* figure = chef->GetComponentInChildren<engine::SkeletonAnimation>();
    // A copy, as the name has to outlast the change it is compared with.
    const std::string first = figure->ClipName();
    EXPECT_THAT(first, ::testing::StartsWith("Making_"));
    // changeTime is in seconds and a second has 60 frames: a changeTime of 3 would step 180.
    Step(60 * chef->GetComponent<production::RandomChef>()->changeTime);
    EXPECT_THAT(figure->ClipName(), ::testing::StartsWith("Making_"));
    EXPECT_NE(figure->ClipName(), first);
}

TEST_F(RestaurantViewTest, CoinsFlyOverEverythingToTheHudCashAndLandThere) {
    game->Start();
    ASSERT_NE(coins.emitter, nullptr);
    EXPECT_EQ(coins.target, scene.Find(Declared("HUD", "Cash/Icon")));
    EXPECT_EQ(scene.Root().Child(scene.Root().ChildCount() - 1), coins.emitter->GetNode().Parent())
        << "the layer is drawn last";

    coins.emitter->Pool(*coins.target, 1000.0);
    // The money is credited at once, before a coin moves. The same sum after the landing shows
    // that the flight is only for show and pays nothing a second time.
    EXPECT_EQ(database.cash, 1000.0);
    Step();
    const auto* flying = coins.coinLayer->GetComponentInChildren<production::CoinItem>();
    ASSERT_NE(flying, nullptr);
    EXPECT_TRUE(flying->movement);
    // A hidden coin counts as landed. No coin at all would count as well, which is why a flying
    // one is asserted first.
    const auto landed = [&] {
        for (const production::CoinItem* coin :
             scene.Root().GetComponentsInChildren<production::CoinItem>()) {
            if (coin->GetNode().IsShown()) {
                return false;
            }
        }
        return true;
    };
    ASSERT_GE(StepUntil(landed), 0);
    EXPECT_EQ(database.cash, 1000.0);
}

TEST_F(RestaurantViewTest, EverySpriteAndFigureItNamesIsInContent) {
    game->Start();
    // The restaurant's tree alone would miss the coin emitter and whatever hangs under the pool's
    // node, so these are walked too.
    std::vector<const Node*> roots{restaurantNode, &coins.emitter->GetNode()};
    Node& pool = production::ObjectPool::Instance().GetNode();
    roots.push_back(&pool);
    for (const Node* root : roots) {
        for (const engine::Picture* picture : root->GetComponentsInChildren<engine::Picture>()) {
            // A sprite's name is its path under art without the extension: "a/b" is looked for at
            // art/a/b.svg.
            const auto file = std::filesystem::path(KT_DEFAULT_CONTENT_DIR) / "art" /
                              (picture->Sprite() + ".svg");
            EXPECT_TRUE(std::filesystem::exists(file)) << picture->GetNode().Path();
        }
        for (const auto* figure : root->GetComponentsInChildren<engine::SkeletonAnimation>()) {
            EXPECT_NE(figure->GetSkeleton(), nullptr) << figure->GetNode().Path();
        }
    }
}

}  // namespace
