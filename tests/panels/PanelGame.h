#pragma once
// A headless game for the upgrade panels: the shipped balancing file and formulas, a game
// manager over its own save record, real kitchen floors, elevator and restaurant made by the
// game's views from their screen files, a sound manager that records what it plays, and
// the three upgrade panels made from their screen files by the game's own view. There is no
// string table, so every text shows the ids it is made of ("kitchenlv3", "levelup x10"). A test may
// make one per case.

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/ElevatorView.h"
#include "app/KitchenFloorView.h"
#include "app/RestaurantView.h"
#include "app/Screens.h"
#include "app/TowerLayout.h"
#include "app/UpgradePanelView.h"
#include "economy/Configuration.h"
#include "economy/ConfigurationLoader.h"
#include "economy/Enumerations.h"
#include "economy/GameProcess.h"
#include "engine/AudioClip.h"
#include "engine/FakeClock.h"
#include "engine/GameLoop.h"
#include "engine/Label.h"
#include "engine/Node.h"
#include "engine/Picture.h"
#include "engine/Random.h"
#include "engine/RecordingAudio.h"
#include "engine/RunContext.h"
#include "engine/Scene.h"
#include "engine/SkeletonLibrary.h"
#include "engine/Template.h"
#include "managers/slot/BoostController.h"
#include "managers/slot/ManagerController.h"
#include "panels/ElevatorPopup.h"
#include "panels/KitchenPopup.h"
#include "panels/RestaurantPopup.h"
#include "panels/UpgradePanel.h"
#include "production/ElevatorController.h"
#include "production/KitchenController.h"
#include "production/RestaurantController.h"
#include "production/TransporterController.h"
#include "production/WaiterController.h"
#include "services/NOLTTestContext.h"
#include "shell/SoundManager.h"
#include "shell/Tracking.h"
#include "state/Database.h"
#include "state/GameManager.h"

class PanelGame {
public:
    using Edit = std::function<void(economy::Configuration&)>;

    // `edit` changes the shipped balancing before the formulas see it.
    explicit PanelGame(const Edit& edit = {}) : configuration(LoadShipped(edit)) {
        // Current() reads element 0, so one restaurant record has to exist before a test touches
        // it.
        database.restaurant.push_back(state::Restaurant{});
        // Runs in the constructor's body, when all members exist, because the wiring hands out
        // addresses of them and uses the loop's tasks and the clock.
        BuildScene();
    }

    // ---- the save record, before StartGame

    state::Restaurant& Current() { return database.restaurant[0]; }

    void AddFloor(int32_t level) {
        // The floor's number is the count of floors before it, so calls must go from the lowest
        // floor up: the first gives 0, the second 1.
        const auto floor = static_cast<int32_t>(Current().kitchen.size());
        Current().kitchen.push_back(state::KitchenData{level, floor, 0.0});
    }

    // Call it once the record has its floors, since Floor() looks up controllers that the game
    // manager holds, not records.
    void StartGame() { game->Start(); }

    // The station a case upgrades: the kitchen floor `floor`, the elevator or the restaurant,
    // at `level`.
    struct Station {
        // The defaults let a case leave out what it doesn't need: {Location::Kitchen, 9} is floor
        // 0 at level 9.
        economy::Location location = economy::Location::Kitchen;
        int32_t level = 1;
        int32_t floor = 0;
    };

    // Floors 0 .. station.floor, the elevator and the restaurant, all at the station's level,
    // and the game started with `cash`.
    void Prepare(const Station& station, double cash) {
        // The bound is included: {Location::Kitchen, 5, 2} makes floors 0, 1 and 2, each at level
        // 5. An elevator or restaurant station with floor 0 still gets one kitchen floor.
        for (int32_t floor = 0; floor <= station.floor; ++floor) {
            AddFloor(station.level);
        }
        Current().elevator.level = station.level;
        Current().restaurant.level = station.level;
        // Written straight into the record before the start, so no cash change is announced for
        // it.
        database.cash = cash;
        StartGame();
    }

    panels::UpgradePanel& PanelOf(const Station& station) {
        switch (station.location) {
            case economy::Location::Kitchen:
                return *kitchenPopup;
            case economy::Location::Elevator:
                return *elevatorPopup;
            case economy::Location::Restaurant:
                // The restaurant leaves the switch and is served by the final return, so the
                // function returns a panel on every path. The other helpers with this switch
                // follow the same pattern.
                break;
        }
        return *restaurantPopup;
    }

    // Opens the station's panel as the station's tap does.
    panels::UpgradePanel& Open(const Station& station) {
        switch (station.location) {
            case economy::Location::Kitchen:
                // The floor is handed over with each Show, as one kitchen panel serves all floors;
                // the game must have been started for Floor() to find it.
                kitchenPopup->Show(Floor(static_cast<std::size_t>(station.floor)));
                break;
            case economy::Location::Elevator:
                // Goes through the openElevatorPopup hook set in BuildScene, so opening also
                // exercises that wiring. The restaurant's case does the same with its own hook.
                elevator->ShowElevatorProperties();
                break;
            case economy::Location::Restaurant:
                restaurant->ShowRestaurantProperties();
                break;
        }
        return PanelOf(station);
    }

    // Gives access to the saved level itself, not to what a panel displays. Don't keep the
    // reference across AddFloor, which may move the kitchen records.
    int32_t& LevelOf(const Station& station) {
        switch (station.location) {
            case economy::Location::Kitchen:
                return Current().kitchen[static_cast<std::size_t>(station.floor)].level;
            case economy::Location::Elevator:
                return Current().elevator.level;
            case economy::Location::Restaurant:
                break;
        }
        return Current().restaurant.level;
    }

    // This is the controller the station's manager seat points to, so a test can set a boost
    // directly without running a skill. Set it before opening the panel, or raise a cash change
    // afterwards to have it redrawn.
    managers::BoostController& BoostOf(const Station& station) {
        switch (station.location) {
            case economy::Location::Kitchen:
                return Floor(static_cast<std::size_t>(station.floor)).boostController;
            case economy::Location::Elevator:
                return elevator->boostController;
            case economy::Location::Restaurant:
                break;
        }
        return restaurant->boostController;
    }

    // Names a case in a failure trace, for example "kitchen floor 2 at level 5".
    static std::string Describe(const Station& station) {
        const std::string level = " at level " + std::to_string(station.level);
        switch (station.location) {
            case economy::Location::Kitchen:
                return "kitchen floor " + std::to_string(station.floor) + level;
            case economy::Location::Elevator:
                return "elevator" + level;
            case economy::Location::Restaurant:
                break;
        }
        return "restaurant" + level;
    }

    // ---- money

    double Cash() const { return database.cash; }
    // Sets the cash and announces it, as any change of cash does.
    void SetCashTo(double cash) { game->SetCash(cash - database.cash); }

    // ---- reading

    production::KitchenController& Floor(std::size_t index) {
        // Both steps fail loudly with an exception: at() for an index that has no floor, and the
        // cast if the entry is not a real KitchenController.
        return dynamic_cast<production::KitchenController&>(*game->kitchenController.at(index));
    }

    // A label that was never wired reads "-", which differs from the "unset" of a wired label that
    // no panel has written.
    static std::string Text(const engine::Label* label) { return label ? label->Text() : "-"; }

    static bool ButtonEnabled(const panels::UpgradePanel& panel) {
        // The button's state is judged by its picture, which works because the enabled and
        // disabled sprites have different names.
        return panel.upgradeButton->Sprite() == panel.enableSprite.name;
    }

    // Names come in the order played and are never cleared here, so a test compares the whole
    // history since construction.
    std::vector<std::string> Sounds() const {
        std::vector<std::string> names;
        for (const auto& played : audio.Effects()) {
            names.push_back(played.name);
        }
        return names;
    }

    // ---- the scene

    nolt_test::NOLTTestContext nolt;
    engine::FakeClock clock{std::chrono::system_clock::now()};
    economy::Configuration configuration;
    economy::GameProcess process{configuration};
    state::Database database;
    engine::RecordingAudio audio;
    engine::SkeletonLibrary figures{std::string(KT_DEFAULT_CONTENT_DIR) + "/animations"};
    engine::Random looks{1};

    // The loop outlives the scene: tasks end with their owners, while the scheduler is there.
    engine::GameLoop loop{scene};
    engine::Scene scene;
    engine::RunContext run{scene};

    // These pointers own nothing. BuildScene sets them to components on the scene's nodes, and
    // they are good for as long as the scene is.
    state::GameManager* game = nullptr;
    production::ElevatorController* elevator = nullptr;
    production::RestaurantController* restaurant = nullptr;
    panels::KitchenPopup* kitchenPopup = nullptr;
    panels::ElevatorPopup* elevatorPopup = nullptr;
    panels::RestaurantPopup* restaurantPopup = nullptr;

    app::Screens screens{std::string(KT_DEFAULT_CONTENT_DIR) + "/screens"};

private:
    // The balancing the panels' figures are worked out on, kept apart from the shipped file's
    // tuning.
    static economy::Configuration LoadShipped(const Edit& edit) {
        auto loaded = economy::ConfigurationLoader::LoadFile(std::string(KT_FIXTURES_DIR) +
                                                             "/figures/balance.json");
        EXPECT_TRUE(loaded.value.has_value()) << loaded.error;
        economy::Configuration shipped = loaded.value.value_or(economy::Configuration{});
        if (edit) {
            edit(shipped);
        }
        return shipped;
    }

    void BuildScene() {
        engine::Node& root = scene.Root();
        root.AddChild("Tracking").AddComponent<shell::Tracking>();
        auto& sound = root.AddChild("SoundManager").AddComponent<shell::SoundManager>();
        sound.audio = &audio;
        for (const char* name : {"Popup", "Upgrade"}) {
            auto clip = std::make_shared<engine::AudioClip>();
            clip->name = name;
            clip->samples.assign(64, 0);
            sound.soundtrack.push_back({1.0f, clip});
        }

        game = &root.AddChild("GameManager").AddComponent<state::GameManager>();
        game->database = &database;
        game->configuration = &configuration;
        game->process = &process;
        // The tower of the world's screen file, its stations made by the game's own views.
        app::TowerLayout& layout = app::TowerLayout::Build(screens, root);
        game->kitchenContent = layout.kitchens;
        game->kitchenPrefab =
            app::KitchenFloorView::Template(screens, loop.Tasks(), clock, {}, {}, &figures);
        elevator = &app::ElevatorView::Build(screens, *layout.top, *layout.kitchens, loop.Tasks(),
                                             clock, {}, {}, &figures);
        game->elevator = elevator;
        restaurant = &app::RestaurantView::Build(
            screens, screens.Build("Restaurant", *layout.top, layout.kitchens->IndexInParent()),
            *elevator, loop.Tasks(), clock, looks, {}, {}, &figures);
        game->restaurant = restaurant;

        // The stations open their panels through their hooks, as the scene wires them.
        engine::Node& popups = screens.Build("Popups", root);
        kitchenPopup = &app::UpgradePanelView::BuildKitchenPopup(popups, *game, &screens);
        elevatorPopup =
            &app::UpgradePanelView::BuildElevatorPopup(popups, *game, *elevator, &screens);
        restaurantPopup =
            &app::UpgradePanelView::BuildRestaurantPopup(popups, *game, *restaurant, &screens);
        EXPECT_EQ(screens.Error(), "");
    }
};
