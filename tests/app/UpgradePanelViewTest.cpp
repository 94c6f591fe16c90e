// Builds the three upgrade popups into a bare scene and drives them through their buttons:
// every element the panels draw is wired, every sprite they name is in content/, the
// stations' taps open them, the step buttons move the marker and the close button hides.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Declared.h"
#include "app/UpgradePanelView.h"
#include "economy/ConfigurationLoader.h"
#include "economy/GameProcess.h"
#include "engine/Button.h"
#include "engine/GameLoop.h"
#include "engine/Label.h"
#include "engine/Picture.h"
#include "engine/RunContext.h"
#include "engine/Scene.h"
#include "localization/LabelStrings.h"
#include "panels/ElevatorPopup.h"
#include "panels/KitchenPopup.h"
#include "panels/RestaurantPopup.h"
#include "production/ElevatorController.h"
#include "production/KitchenController.h"
#include "production/RestaurantController.h"
#include "services/NOLTTestContext.h"
#include "state/Database.h"
#include "state/GameManager.h"

namespace {

namespace fs = std::filesystem;
using ::testing::IsEmpty;

// Checks the panels at two levels: first that what they point to exists, then that they react to
// taps, clicks and a change of cash. The fixture joins a game manager, an in-memory database and
// three station controllers in one scene, then hands them to the panel builders. Station records
// feed the controllers, a controller's Show call opens its panel, and the panel's labels and
// button sprite show the result. The members are shared by both tests' code, but Google Test
// constructs a new fixture for each test, so levels and cash set in one do not reach the other.
class UpgradePanelViewTest : public ::testing::Test {
protected:
    UpgradePanelViewTest() {
        // The manager gets its data before the builders below receive it, so a panel never meets a
        // manager without a database, configuration or process.
        game.database = &database;
        game.configuration = &*configuration;
        game.process = &process;
        // With no cash an upgrade is out of reach, which gives the second test its grey button to
        // start from.
        database.cash = 0.0;

        // Stations as their records leave them; the panels read nothing else.
        floor.kitchenData = &floorData;
        elevator.elevatorData = &elevatorData;
        restaurant.restaurantData = &restaurantData;

        engine::Node& popups = scene.Root().AddChild("Popups");
        // The kitchen builder takes no controller, unlike the other two: this panel is given its
        // floor when it opens and drops it when it closes.
        kitchenPopup = &app::UpgradePanelView::BuildKitchenPopup(popups, game);
        elevatorPopup = &app::UpgradePanelView::BuildElevatorPopup(popups, game, elevator);
        restaurantPopup = &app::UpgradePanelView::BuildRestaurantPopup(popups, game, restaurant);
    }

    // A wrong path is reported by name, and a node without a button gives false. Callers wrap this
    // in ASSERT_TRUE because their next checks depend on the click.
    bool Click(const std::string& path) {
        engine::Node* node = scene.Find(path);
        EXPECT_NE(node, nullptr) << path;
        auto* button = node ? node->GetComponent<engine::Button>() : nullptr;
        return button && button->Click();
    }

    // Returns the panels as their common base type, so checks on shared elements need one loop;
    // figures particular to a station are read through the typed pointers.
    std::vector<panels::UpgradePanel*> Panels() {
        return {kitchenPopup, elevatorPopup, restaurantPopup};
    }

    nolt_test::NOLTTestContext nolt;
    std::optional<economy::Configuration> configuration =
        economy::ConfigurationLoader::LoadFile(fs::path(KT_DEFAULT_CONTENT_DIR) / "balance.json")
            .value;
    economy::GameProcess process{*configuration};
    state::Database database;
    state::KitchenData floorData;
    state::ElevatorData elevatorData;
    state::RestaurantData restaurantData;

    engine::GameLoop loop{scene};
    engine::Scene scene;
    engine::RunContext run{scene};
    state::GameManager& game =
        scene.Root().AddChild("GameManager").AddComponent<state::GameManager>();
    production::KitchenController& floor =
        scene.Root().AddChild("Floor").AddComponent<production::KitchenController>();
    // The controller is constructed with the loop's task list, so the loop has to be constructed
    // before this line.
    production::ElevatorController& elevator =
        scene.Root()
            .AddChild("Elevator")
            .AddComponent<production::ElevatorController>(loop.Tasks());
    production::RestaurantController& restaurant =
        scene.Root().AddChild("Restaurant").AddComponent<production::RestaurantController>();

    // Filled in by the constructor body; the scene holds the components, and the fixture does not
    // delete them.
    panels::KitchenPopup* kitchenPopup = nullptr;
    panels::ElevatorPopup* elevatorPopup = nullptr;
    panels::RestaurantPopup* restaurantPopup = nullptr;
};

TEST_F(UpgradePanelViewTest, EveryElementIsWiredAndEverySpriteIsInContent) {
    // Problems are gathered as text and compared once at the end, so a single run lists them
    // together instead of stopping at the first.
    std::vector<std::string> faults;
    for (panels::UpgradePanel* panel : Panels()) {
        const std::string name = panel->popup ? panel->popup->Name() : "(no popup)";
        // The elements have different types, so they are kept as untyped addresses and tested for
        // null alone. A fault names the index in this list: element 7 is levelNumber, and 13 to 16
        // are the four selection entries. Inserting an entry shifts the numbers after it.
        const std::vector<const void*> elements = {panel->popup,         panel->title,
                                                   panel->currentLevel,  panel->nextLevel,
                                                   panel->currentTotal,  panel->nextTotal,
                                                   panel->bonusDiamond,  panel->levelNumber,
                                                   panel->upgradePrice,  panel->currentLevelFill,
                                                   panel->nextLevelFill, panel->upgradeButton,
                                                   panel->handle,        panel->selection[0],
                                                   panel->selection[1],  panel->selection[2],
                                                   panel->selection[3]};
        for (std::size_t i = 0; i < elements.size(); ++i) {
            if (!elements[i]) {
                faults.push_back(name + ": element " + std::to_string(i) + " unwired");
            }
        }
        // A panel has to start hidden, or the later check that a tap opens it would prove nothing.
        if (panel->popup && panel->popup->IsShown()) {
            faults.push_back(name + ": starts shown");
        }
    }
    // These labels belong to the individual station panels, so the shared loop above cannot reach
    // them. A new figure has to be added here by hand to be covered.
    for (const engine::Label* label : {kitchenPopup->currentTransporter,
                                       kitchenPopup->nextTransporter,
                                       kitchenPopup->currentCapacity,
                                       kitchenPopup->nextCapacity,
                                       kitchenPopup->currentWorking,
                                       kitchenPopup->nextWorking,
                                       kitchenPopup->currentSpeed,
                                       kitchenPopup->nextSpeed,
                                       elevatorPopup->currentLoad,
                                       elevatorPopup->nextLoad,
                                       elevatorPopup->currentLoading,
                                       elevatorPopup->nextLoading,
                                       elevatorPopup->currentSpeed,
                                       elevatorPopup->nextSpeed,
                                       restaurantPopup->currentWaiter,
                                       restaurantPopup->nextWaiter,
                                       restaurantPopup->currentLoadPerWaiter,
                                       restaurantPopup->nextLoadPerWaiter,
                                       restaurantPopup->currentLoading,
                                       restaurantPopup->nextLoading,
                                       restaurantPopup->currentSpeed,
                                       restaurantPopup->nextSpeed}) {
        if (!label) {
            faults.push_back("a station figure label is unwired");
        }
    }

    std::vector<std::string> sprites = {};
    // The button shows one of these two sprites at a time, so the other would be missed by looking
    // at the pictures in the tree.
    for (panels::UpgradePanel* panel : Panels()) {
        sprites.push_back(panel->enableSprite.name);
        sprites.push_back(panel->disableSprite.name);
    }
    for (const engine::Picture* picture :
         scene.Find(Declared("Popups"))->GetComponentsInChildren<engine::Picture>()) {
        sprites.push_back(picture->Sprite());
    }
    for (const std::string& sprite : sprites) {
        // The name is a path below art without its extension: ui/button_grey becomes
        // art/ui/button_grey.svg. An empty name would look for a file called .svg and be reported
        // if there is none.
        if (!fs::exists(fs::path(KT_DEFAULT_CONTENT_DIR) / "art" / (sprite + ".svg"))) {
            faults.push_back("no art for sprite '" + sprite + "'");
        }
    }
    EXPECT_THAT(faults, IsEmpty());

    // Each window carries its captions; the game fills them when it starts the components.
    for (const std::string& window :
         {Declared("KitchenPopup", "Window"), Declared("ElevatorPopup", "Window"),
          Declared("RestaurantPopup", "Window")}) {
        EXPECT_NE(scene.Find(window)->GetComponent<localization::LabelStrings>(), nullptr)
            << window;
    }
}

TEST_F(UpgradePanelViewTest, StationTapsOpenTheirPanelsAndTheButtonsDriveThem) {
    elevator.ShowElevatorProperties();
    EXPECT_TRUE(scene.Find(Declared("ElevatorPopup"))->IsShown());
    // The number at the end is the station's level: 1 from the untouched record here, and 4 for
    // the kitchen below once its record is changed.
    EXPECT_EQ(elevatorPopup->title->Text(), "elevatorlv1");
    EXPECT_EQ(elevatorPopup->upgradeButton->Sprite(), "ui/button_grey") << "no cash";

    ASSERT_TRUE(Click(Declared("ElevatorPopup", "Window/Steps/x50")));
    EXPECT_EQ(elevatorPopup->upgradeStep, 50);
    // The expected place is read from the clicked button's node, so the layout can move without
    // breaking this check.
    EXPECT_EQ(elevatorPopup->handle->position,
              scene.Find(Declared("ElevatorPopup", "Window/Steps/x50"))->position);
    EXPECT_EQ(elevatorPopup->levelNumber->Text(), "levelup x50");
    ASSERT_TRUE(Click(Declared("ElevatorPopup", "Window/Steps/max")));
    // The last button selects a named constant in place of a fixed number of levels.
    EXPECT_EQ(elevatorPopup->upgradeStep, panels::UpgradePanel::kMaxStep);

    // Goes through the manager while the panel is open: the button must turn green without the
    // panel being reopened.
    game.SetCash(1e6);
    EXPECT_EQ(elevatorPopup->upgradeButton->Sprite(), "ui/button_green");
    ASSERT_TRUE(Click(Declared("ElevatorPopup", "Window/Close")));
    EXPECT_FALSE(scene.Find(Declared("ElevatorPopup"))->IsShown());

    restaurant.ShowRestaurantProperties();
    EXPECT_TRUE(scene.Find(Declared("RestaurantPopup"))->IsShown());
    EXPECT_EQ(restaurantPopup->title->Text(), "restaurantlv1");

    // Set before the panel opens, so that its title is drawn from the new level.
    floorData.level = 4;
    // The floor reaches its panel through this hook, which has to be set before the tap; the other
    // two stations were passed to their builders and need none here.
    floor.openKitchenPopup = &app::UpgradePanelView::ShowKitchenPopup;
    floor.ShowKitchenProperties();
    EXPECT_TRUE(scene.Find(Declared("KitchenPopup"))->IsShown());
    EXPECT_EQ(kitchenPopup->kitchenController, &floor);
    EXPECT_EQ(kitchenPopup->title->Text(), "kitchenlv4");
    ASSERT_TRUE(Click(Declared("KitchenPopup", "Window/Close")));
    // Closing must also release the floor, so a hidden panel keeps no pointer to a station it no
    // longer shows.
    EXPECT_EQ(kitchenPopup->kitchenController, nullptr);
}

}  // namespace
