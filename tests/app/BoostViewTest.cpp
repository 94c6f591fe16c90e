// The boost screens as the player meets them: the bottom bar's boost button, the boost popup,
// the inventory with its slots, driven by clicks on the scene's paths.

#include "Declared.h"
#include "app/BoostView.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "TempFolder.h"
#include "app/BottomBarView.h"
#include "app/Screens.h"
#include "economy/ConfigurationLoader.h"
#include "engine/Button.h"
#include "engine/FakeClock.h"
#include "engine/GameLoop.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Picture.h"
#include "engine/RunContext.h"
#include "engine/Scene.h"
#include "localization/LabelStrings.h"
#include "localization/MainScreenString.h"
#include "rewards/BoostManager.h"
#include "rewards/Inventory.h"
#include "services/NOLTContext.h"
#include "state/Database.h"
#include "state/GameManager.h"

namespace {

using app::BoostView;
using engine::Node;

// Rebuilds the part of the game scene these screens need and starts it, so each test begins with a
// fresh database and no boost running. Tests work through scene paths, as a player would through
// the screen.
class BoostViewTest : public ::testing::Test {
protected:
    BoostViewTest() {
        auto loaded =
            economy::ConfigurationLoader::LoadFile(KT_DEFAULT_CONTENT_DIR "/balance.json");
        // A failed load is only recorded, and setup carries on with default values; later failures
        // in the same test may then be mere consequences of this one.
        EXPECT_TRUE(loaded.value) << loaded.error;
        configuration = loaded.value.value_or(economy::Configuration{});
        database = state::NewDatabase(configuration, clock.Now());

        // The scene's shape as the game builds it around these screens.
        Node& root = scene.Root();
        Node& systems = root.AddChild("Systems");
        // The game manager gets its configuration and database here but is started only after the
        // screens exist.
        game = &systems.AddChild("GameManager").AddComponent<state::GameManager>();
        game->configuration = &configuration;
        game->database = &database;
        mainScreen = &root.AddChild("HUD").AddComponent<localization::MainScreenString>();
        Node& bar = screens.Build("BottomBar", root);
        Node& popups = root.AddChild("Popups");
        screens.Build("Settings", popups);
        // The confirmation dialog is built before the boost screens, yet it has to end up above
        // them; the first test checks that order.
        screens.Build("Confirm", popups);

        // The callback stands in for opening the shop and only counts, so a test can tell that the
        // button reached it exactly once.
        parts = BoostView::Build(screens, scene, loop.Tasks(), clock, configuration,
                                 [this] { ++shopOpened; });
        // The bar is bound after the boost screens because it needs the boost manager they return.
        app::BottomBarView::Bind(screens, bar,
                                 {.boosts = parts.boostManager, .mainScreen = mainScreen});
        EXPECT_EQ(screens.Error(), "");
        // The inventory starts on the database's own item list, ahead of the game.
        parts.inventory->Start(database.item);
        game->Start();
        // Captions are started by hand across the whole scene, after which one frame lets the
        // displays refresh.
        for (auto* captions : root.GetComponentsInChildren<localization::LabelStrings>()) {
            captions->Start();
        }
        Frames(1);
    }

    // Each frame advances by a fixed 0.25, so the time that passes in a test depends only on the
    // number of frames.
    void Frames(int count) { loop.RunFixedFrames(static_cast<uint64_t>(count), 0.25); }

    // A wrong path is recorded as a failure and the root is returned in its place, since a
    // reference cannot be null. Checks that follow on the same path then look at the root and mean
    // nothing.
    Node& At(const std::string& path) {
        Node* node = scene.Find(path);
        EXPECT_NE(node, nullptr) << path;
        return node ? *node : scene.Root();
    }
    bool Shown(const std::string& path) { return At(path).IsShownInHierarchy(); }
    // Gives "(no label)" for a node without text, which no expected caption equals.
    std::string TextAt(const std::string& path) {
        const auto* label = At(path).GetComponent<engine::Label>();
        return label ? label->Text() : "(no label)";
    }
    // False when there is no button or the button does not take the click.
    bool Click(const std::string& path) {
        auto* button = At(path).GetComponent<engine::Button>();
        return button && button->Click();
    }

    // Members are constructed in this order, and the run context and the loop refer to the log,
    // the services and the scene above them.
    engine::Log quiet{engine::Log::Echo::Quiet};
    TempFolder folder{"kt-boostview"};
    Nolt::NOLTContext nolt{engine::Paths(KT_DEFAULT_CONTENT_DIR, folder.Path()), nullptr};
    engine::FakeClock clock{engine::WallTime(std::chrono::seconds(1'800'000'000))};
    economy::Configuration configuration;
    state::Database database;
    app::Screens screens = app::Screens::Shipped();
    engine::Scene scene;
    engine::RunContext run{quiet, nolt, nolt.localization, scene};
    engine::GameLoop loop{scene};
    state::GameManager* game = nullptr;
    localization::MainScreenString* mainScreen = nullptr;
    BoostView::Parts parts;
    int shopOpened = 0;
};

TEST_F(BoostViewTest, WithNothingRunningTheButtonInvitesToABoost) {
    // The fixture never sets this field itself, so the equality shows that building and starting
    // the screens connected the two.
    EXPECT_EQ(game->boostManager, parts.boostManager);
    EXPECT_TRUE(Shown(Declared("BottomBar", "Boost/Idle")));
    EXPECT_FALSE(Shown(Declared("BottomBar", "Boost/Running")));
    EXPECT_FALSE(Shown(Declared("BottomBar", "Boost/Border")));
    EXPECT_EQ(TextAt(Declared("BottomBar", "Boost/Idle/Title")), "Boost");

    EXPECT_TRUE(Click(Declared("BottomBar", "Boost/Button")));
    EXPECT_TRUE(Shown(Declared("BoostPopup")));
    EXPECT_EQ(TextAt(Declared("BoostPopup", "Window/Title")), "x2 Video Boost");
    EXPECT_EQ(TextAt(Declared("BoostPopup", "Window/Description")),
              "<color=#009FD6FF>x2 income</color> for additional 4h");
    EXPECT_EQ(TextAt(Declared("BoostPopup", "Window/Watch/Caption")), "Get boost");

    // The inventory opens over the boost popup; the confirmation dialog stays over both.
    EXPECT_TRUE(Click(Declared("BoostPopup", "Window/Inventory")));
    EXPECT_TRUE(Shown(Declared("InventoryPopup")));
    EXPECT_TRUE(Shown(Declared("InventoryPopup", "Window/Running/None")));
    EXPECT_EQ(TextAt(Declared("InventoryPopup", "Window/Running/None/Text")), "No active boost");
    // Stacking is read from the position among siblings, a later one lying over an earlier one:
    // boost popup, then inventory, then confirmation.
    EXPECT_LT(At(Declared("BoostPopup")).IndexInParent(),
              At(Declared("InventoryPopup")).IndexInParent());
    EXPECT_LT(At(Declared("InventoryPopup")).IndexInParent(),
              At(Declared("Confirm")).IndexInParent());

    EXPECT_TRUE(Click(Declared("InventoryPopup", "Window/Shop/Open")));
    EXPECT_EQ(shopOpened, 1);
    // Closed from the top down: the inventory first, then the popup it was opened from.
    EXPECT_TRUE(Click(Declared("InventoryPopup", "Window/Close")));
    EXPECT_TRUE(Click(Declared("BoostPopup", "Window/Close")));
    EXPECT_FALSE(Shown(Declared("BoostPopup")));
}

TEST_F(BoostViewTest, UsingABoughtItemStartsItsBoostOnEveryDisplay) {
    // The three values are the length in seconds, the multiplier and how many are owned: one x3
    // boost of five minutes, then two x2 boosts of an hour.
    parts.inventory->Add(state::Item{300, 3, 1});
    parts.inventory->Add(state::Item{3600, 2, 2});
    Click(Declared("BottomBar", "Boost/Button"));
    Click(Declared("BoostPopup", "Window/Inventory"));
    Frames(1);
    EXPECT_EQ(TextAt(Declared("InventoryPopup", "Window/Items") + "/Slot1/Value"), "5m");
    EXPECT_EQ(TextAt(Declared("InventoryPopup", "Window/Items") + "/Slot2/Count"), "Left: 2");
    // The icon follows the multiplier, so the x2 item shows the x2 picture.
    EXPECT_EQ(At(Declared("InventoryPopup", "Window/Items") + "/Slot2/Icon")
                  .GetComponent<engine::Picture>()
                  ->Sprite(),
              "icons/boost_x2");

    // This uses up the only x3 item, so its kind leaves the list and the hour item takes the first
    // slot.
    EXPECT_TRUE(Click(Declared("InventoryPopup", "Window/Items") + "/Slot1/Use"));
    Frames(1);
    // The used-up kind is gone; the other slot moves up.
    EXPECT_EQ(TextAt(Declared("InventoryPopup", "Window/Items") + "/Slot1/Value"), "1h");
    // Looked up in the scene directly, because At would report the absent node as a failure, and
    // absence is what is wanted here.
    EXPECT_EQ(scene.Find(Declared("InventoryPopup", "Window/Items") + "/Slot2"), nullptr);

    EXPECT_TRUE(Shown(Declared("InventoryPopup", "Window/Running/Active")));
    EXPECT_EQ(TextAt(Declared("InventoryPopup", "Window/Running/Active/Effective")), "x3");
    EXPECT_TRUE(Shown(Declared("InventoryPopup", "Window/Running/Item1")));
    EXPECT_EQ(At(Declared("InventoryPopup", "Window/Running/Item1/Icon"))
                  .GetComponent<engine::Picture>()
                  ->Sprite(),
              "icons/boost_x3");
    // One boost was started, so the second place in the running list stays hidden.
    EXPECT_FALSE(Shown(Declared("InventoryPopup", "Window/Running/Item2")));
    EXPECT_TRUE(Shown(Declared("BottomBar", "Boost/Running/Multiplier")));
    EXPECT_EQ(TextAt(Declared("BottomBar", "Boost/Running/Multiplier/Value")), "x3");
    // One frame of 0.25 after the click, 300 seconds have become 299.75, shown in whole seconds as
    // 4m59s.
    EXPECT_EQ(TextAt(Declared("BottomBar", "Boost/Running/Time")), "x3 for 4m59s");
}

// Every picture of these screens, the slot's included, is a sprite of the art folder.
TEST_F(BoostViewTest, EverySpriteIsInTheArtFolder) {
    // An item is needed so that a slot exists and its pictures are among those scanned.
    parts.inventory->Add(state::Item{300, 2, 1});
    const std::filesystem::path art = std::filesystem::path(KT_DEFAULT_CONTENT_DIR) / "art";
    int pictures = 0;
    for (const std::string& path :
         {Declared("BottomBar", "Boost"), Declared("BoostPopup"), Declared("InventoryPopup")}) {
        for (auto* picture : At(path).GetComponentsInChildren<engine::Picture>()) {
            ++pictures;
            // Sprite names are relative to the art folder and carry no extension: "icons/boost_x2"
            // is looked up as icons/boost_x2.svg.
            EXPECT_TRUE(std::filesystem::is_regular_file(art / (picture->Sprite() + ".svg")))
                << picture->GetNode().Path() << ": " << picture->Sprite();
        }
    }
    // Without a minimum the test would also pass when the scan finds no pictures at all.
    EXPECT_GT(pictures, 20);
}

}  // namespace
