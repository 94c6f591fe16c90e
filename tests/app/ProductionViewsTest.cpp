// The floor and elevator views as the tower holds them: every reference their controllers read
// is wired, taps reach the right operations, the shaft grows with the floors, the cabin stops
// at each floor's middle two units apart, and the load bar keeps its bottom in the cabin.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "Declared.h"
#include "TempFolder.h"
#include "app/ElevatorShaft.h"
#include "app/ElevatorView.h"
#include "app/KitchenFloorView.h"
#include "app/Screens.h"
#include "app/TowerLayout.h"
#include "app/TutorialHint.h"
#include "economy/ConfigurationLoader.h"
#include "economy/GameProcess.h"
#include "engine/Button.h"
#include "engine/FakeClock.h"
#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/RunContext.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/SkeletonLibrary.h"
#include "localization/NOLTLocalization.h"
#include "managers/slot/ManagerController.h"
#include "production/TransporterController.h"
#include "services/NOLTContext.h"
#include "shell/Tracking.h"
#include "state/GameManager.h"

namespace {

using production::ElevatorController;
using production::KitchenController;

// Puts the tower together by hand around a single GameManager. The constructor only wires it, so a
// test has to call Start before it looks up a floor, and it moves time on by running frames
// itself.
class ProductionViewsTest : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;

    ProductionViewsTest() {
        loop.Time().SetFixedStep(kFrame);
        Nolt::NOLTLocalization::setLanguage("en");
        // Start writes its floors into restaurant[0], so that entry has to exist first.
        database.restaurant.push_back(state::Restaurant{});
        BuildTower();
    }

    void BuildTower() {
        engine::Node& root = scene.Root();
        root.AddChild("Tracking").AddComponent<shell::Tracking>();
        game = &root.AddChild("GameManager").AddComponent<state::GameManager>();
        // The manager gets the address of the fixture's own database, so floors that Start adds
        // later are in the record it reads.
        game->database = &database;
        game->configuration = &*configuration;
        game->process = &process;

        // As the game scene lays out the world: restaurant on top, floors, the street.
        app::TowerLayout& layout = app::TowerLayout::Build(screens, root);
        engine::Node& tower = *layout.top;
        kitchens = layout.kitchens;
        layout.Arrange();

        game->kitchenContent = kitchens;
        // The two callbacks open nothing; they note which floor was passed to them, so a test can
        // tell both which button was wired and whose it was.
        game->kitchenPrefab = app::KitchenFloorView::Template(
            screens, loop.Tasks(), clock,
            [this](KitchenController& floor) { opened.push_back(&floor); },
            [this](KitchenController& floor) { managed.push_back(&floor); }, &figures);
        // The elevator is given the same node that the manager gets as kitchenContent, so both
        // work on one set of floors.
        elevator = &app::ElevatorView::Build(
            screens, tower, *kitchens, loop.Tasks(), clock, [this] { elevatorOpened++; },
            [this] { elevatorManaged++; }, &figures);
        game->elevator = elevator;
    }

    // The floors' rows go into the record before the manager starts. They are numbered from 0,
    // while the nodes are named from Floor1.
    void Start(int floors) {
        for (int i = 0; i < floors; ++i) {
            database.restaurant[0].kitchen.push_back(state::KitchenData{1, i, 0.0});
        }
        game->Start();
        loop.RunFixedFrames(1);
    }

    // A missing path fails the test but still yields a valid node, the root, so the caller's
    // reference can be used and the test runs on to report more.
    engine::Node& At(const std::string& path) {
        engine::Node* node = scene.Find(path);
        EXPECT_NE(node, nullptr) << path;
        return node ? *node : scene.Root();
    }
    // False covers both a node without a button and a button that did not take the click.
    bool Click(const std::string& path) {
        auto* button = At(path).GetComponent<engine::Button>();
        return button && button->Click();
    }
    // Counts from 0, so Floor(0) is the node Floor1. A floor that does not exist throws instead of
    // returning something unusable.
    KitchenController& Floor(std::size_t i) {
        return dynamic_cast<KitchenController&>(*game->kitchenController.at(i));
    }

    engine::Log quiet{engine::Log::Echo::Quiet};
    // Members are built in the order written: the folder has to exist before the context below
    // takes its path, and the configuration before the process that is built on it.
    TempFolder folder{"views"};
    Nolt::NOLTContext nolt{engine::Paths(KT_DEFAULT_CONTENT_DIR, folder.Path()), nullptr};
    engine::FakeClock clock{std::chrono::system_clock::now()};
    std::optional<economy::Configuration> configuration =
        economy::ConfigurationLoader::LoadFile(std::string(KT_DEFAULT_CONTENT_DIR) +
                                               "/balance.json")
            .value;
    economy::GameProcess process{*configuration};
    state::Database database;
    engine::SkeletonLibrary figures{std::string(KT_DEFAULT_CONTENT_DIR) + "/animations"};
    app::Screens screens = app::Screens::Shipped();
    engine::GameLoop loop{scene};
    // Destroyed before the loop, the figures and the database, because members go in reverse
    // order. The views in it were handed the loop's tasks and the figures, so those have to
    // outlast it.
    engine::Scene scene;
    engine::RunContext run{quiet, nolt, nolt.localization, scene};

    // These three point into the scene, which owns the nodes and components; they are set by
    // BuildTower and must not be deleted here.
    state::GameManager* game = nullptr;
    engine::Node* kitchens = nullptr;
    ElevatorController* elevator = nullptr;
    std::vector<KitchenController*> opened;
    std::vector<KitchenController*> managed;
    int elevatorOpened = 0;
    int elevatorManaged = 0;
};

TEST_F(ProductionViewsTest, AFloorViewWiresEveryReferenceItsControllerReads) {
    Start(2);
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE("floor " + std::to_string(i));
        KitchenController& floor = Floor(i);
        EXPECT_EQ(floor.GetNode().Name(), "Floor" + std::to_string(i + 1));
        // The references have different types, so each is cast to a plain address and one loop can
        // check them all.
        for (const void* wired :
             {static_cast<const void*>(floor.cashText), static_cast<const void*>(floor.levelText),
              static_cast<const void*>(floor.floorText), static_cast<const void*>(floor.levelUp[0]),
              static_cast<const void*>(floor.levelUp[1]),
              static_cast<const void*>(floor.levelUp[2]),
              static_cast<const void*>(floor.tutorial_2),
              static_cast<const void*>(floor.tutorial_5),
              static_cast<const void*>(floor.kitchenGroup),
              static_cast<const void*>(floor.exploitedPoint),
              static_cast<const void*>(floor.gatheringPoint),
              static_cast<const void*>(floor.managerController)}) {
            EXPECT_NE(wired, nullptr);
        }
        // Compared by identity, since a reference to another floor's boost would pass the null
        // check above.
        EXPECT_EQ(floor.managerController->boostController, &floor.boostController);
        EXPECT_EQ(floor.floorText->Text(), std::to_string(i + 1));
        ASSERT_EQ(floor.transporterController.size(), 1u);
        const production::TransporterController& cook = *floor.transporterController[0];
        ASSERT_NE(cook.animator, nullptr);
        const engine::Skeleton* figure = cook.animator->GetSkeleton();
        ASSERT_NE(figure, nullptr);
        for (const char* clip : {"Run_01", "Idle_02", "Run_02", "Idle_01"}) {
            EXPECT_NE(figure->FindClip(clip), nullptr) << clip;
        }
        EXPECT_EQ(cook.animator->ClipName(), "Idle_01");
    }
}

TEST_F(ProductionViewsTest, TapsOnAFloorStartItsCooksAndOpenItsScreens) {
    Start(2);
    EXPECT_TRUE(At(DeclaredCopy("KitchenFloor", "Floor1", "Tutorial2")).IsShown());

    // The second floor is tapped and the first has to stay idle, which shows that a tap reaches
    // only its own floor's cook.
    ASSERT_TRUE(Click(DeclaredCopy("KitchenFloor", "Floor2", "Start")));
    EXPECT_FALSE(Floor(1).transporterController[0]->isIdle);
    EXPECT_TRUE(Floor(0).transporterController[0]->isIdle);

    ASSERT_TRUE(Click(DeclaredCopy("KitchenFloor", "Floor1", "Upgrade")));
    // The two taps go to different floors, so swapped callbacks or a wrong floor would show in the
    // lists. Each list must hold exactly one entry, so a double call fails too.
    ASSERT_TRUE(Click(DeclaredCopy("KitchenFloor", "Floor2", "Manager") + "/Empty"));
    EXPECT_THAT(opened, ::testing::ElementsAre(&Floor(0)));
    EXPECT_THAT(managed, ::testing::ElementsAre(&Floor(1)));
}

TEST_F(ProductionViewsTest, TheShaftFollowsTheFloorsAndItsTapStartsATrip) {
    Start(1);
    auto& shaft = *At(Declared("Elevator")).GetComponent<app::ElevatorShaft>();
    engine::Node& tap = At(Declared("Elevator", "Tap"));
    EXPECT_EQ(shaft.Floors(), 1);
    // The tap area is 260 units plus 150 for each floor: 410 with one floor, 710 with three.
    EXPECT_EQ(tap.size.y, 260 + 150);

    game->UnlockKitchen();
    game->UnlockKitchen();
    loop.RunFixedFrames(1);
    EXPECT_EQ(shaft.Floors(), 3);
    EXPECT_EQ(tap.size.y, 260 + 3 * 150);
    // The position is the middle and y grows downwards, so this is the top edge. At 710 units tall
    // the middle has to be at 95, as 95 - 355 = -260; new floors may only extend the bottom.
    EXPECT_EQ(tap.position.y - tap.size.y / 2, -260) << "from the restaurant's top";
    EXPECT_NE(scene.Find(Declared("Elevator", "Shaft") + "/Floor3"), nullptr);

    ASSERT_TRUE(Click(Declared("Elevator", "Tap")));
    EXPECT_TRUE(elevator->transporting);
    ASSERT_TRUE(Click(Declared("Elevator", "Upgrade")));
    ASSERT_TRUE(Click(Declared("Elevator", "Manager") + "/Empty"));
    EXPECT_EQ(elevatorOpened, 1);
    EXPECT_EQ(elevatorManaged, 1);
}

TEST_F(ProductionViewsTest, TheCabinStopsAtEveryFloorsMiddleTwoUnitsApart) {
    Start(3);
    // The cabin's position is relative to its parent, so floor heights are converted into that
    // node's space before they are compared.
    const engine::Node& stage = *elevator->targetCabin->Parent();
    EXPECT_EQ(elevator->targetCabin->position, app::ElevatorView::kCabinHome);
    for (std::size_t i = 0; i < 3; ++i) {
        const float height = stage.PointToLocal(Floor(i).GetNode().WorldPosition()).y;
        // The expected heights are 1, 3 and 5; the small tolerance allows for rounding in the
        // conversion from world space.
        EXPECT_NEAR(height, 1.0f + 2.0f * static_cast<float>(i), 1e-4f) << "floor " << i;
    }
    // Only the lowest floor has stock, so the progress must first show there and not at the empty
    // floors on the way.
    Floor(2).SetCash(10.0);
    elevator->StartTransport();
    // Gives up after 3600 frames, a minute of game time, so a cabin that never loads fails the
    // assertion below instead of hanging the test.
    for (int frame = 0; frame < 60 * 60 && !elevator->progress->IsShown(); ++frame) {
        loop.RunFixedFrames(1);
    }
    ASSERT_TRUE(elevator->progress->IsShown());
    // Compared exactly: the cabin has to stand on the floor's own height, not a step short of it
    // or past it.
    EXPECT_EQ(elevator->targetCabin->position.y,
              stage.PointToLocal(Floor(2).GetNode().WorldPosition()).y);
}

TEST_F(ProductionViewsTest, TheLoadBarGrowsUpwardsFromTheCabinsFloor) {
    Start(1);
    engine::Node& fill = *elevator->productFill;
    for (const float value : {0.25f, 0.5f, 1.0f}) {
        elevator->FillProduct(value);
        loop.RunFixedFrames(1);
        // With the middle as position, a fill of height h has to sit at -h/2 to keep its lower
        // edge at 0. Were only the size changed, the bar would grow both ways.
        EXPECT_FLOAT_EQ(fill.position.y + fill.size.y / 2, 0.0f) << value;
    }
}

TEST_F(ProductionViewsTest, AHintBobsOnlyWhileItShows) {
    Start(1);
    engine::Node& hint = *Floor(0).tutorial_2;
    auto& pointer = *hint.GetComponent<app::TutorialHint>();
    ASSERT_TRUE(hint.IsShown());
    std::vector<float> heights;
    for (int i = 0; i < 30; ++i) {
        loop.RunFixedFrames(1);
        heights.push_back(pointer.hand->position.y);
    }
    // Proves only that the hand moved within half a second, not how far or how fast.
    EXPECT_GT(*std::max_element(heights.begin(), heights.end()),
              *std::min_element(heights.begin(), heights.end()));

    Click(DeclaredCopy("KitchenFloor", "Floor1", "Start"));
    EXPECT_FALSE(hint.IsShown());
    // Read after the hint is hidden, so any movement in the next ten frames would come from a
    // pointer still running unseen.
    const float still = pointer.hand->position.y;
    loop.RunFixedFrames(10);
    EXPECT_EQ(pointer.hand->position.y, still);
}

}  // namespace
