#pragma once
// A headless production chain: the shipped balancing file and formulas, a game manager over a
// save record of the test's own, floors made from the game's own floor template and screen
// file, stacked under one another as the tower stacks them, and the game's elevator with its
// cabin in a shaft beside them. The loop runs at a fixed frame time, so every run steps the
// same frames.

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "TempFolder.h"
#include "app/ElevatorView.h"
#include "app/KitchenFloorView.h"
#include "app/Screens.h"
#include "app/TowerLayout.h"
#include "economy/Configuration.h"
#include "economy/ConfigurationLoader.h"
#include "economy/GameProcess.h"
#include "engine/FakeClock.h"
#include "engine/GameLoop.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Paths.h"
#include "engine/Picture.h"
#include "engine/RunContext.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/SkeletonLibrary.h"
#include "engine/Template.h"
#include "localization/NOLTLocalization.h"
#include "managers/slot/ManagerController.h"
#include "production/ElevatorController.h"
#include "production/KitchenController.h"
#include "production/TransporterController.h"
#include "services/NOLTContext.h"
#include "shell/Tracking.h"
#include "state/Database.h"
#include "state/GameManager.h"

class ProductionFixture : public ::testing::Test {
protected:
    static constexpr double kFrame = 1.0 / 60.0;
    static constexpr float kPixelsPerUnit = 75.0f;
    // A floor's markers, in its stage's units.
    static constexpr engine::Vec3 kGathering = app::KitchenFloorView::kGatheringPoint;
    static constexpr engine::Vec3 kStove = app::KitchenFloorView::kExploitedPoint;
    // The cabin's home: one floor spacing above floor 0's middle.
    static constexpr engine::Vec3 kCabinHome = app::ElevatorView::kCabinHome;

    // The members below are already built when this body runs, so the language is set with its
    // context in scope. The restaurant goes in before a test can call Current, which reads entry
    // 0.
    ProductionFixture() {
        loop.Time().SetFixedStep(kFrame);
        Nolt::NOLTLocalization::setLanguage("en");
        database.restaurant.push_back(state::Restaurant{});
        BuildScene();
    }

    // ---- the save record, before StartGame

    state::Restaurant& Current() { return database.restaurant[0]; }

    // Numbers continue from the floors already in the record: two calls with a count of 1 give
    // floors 0 and 1, and a restaurant can be mixed from calls with different levels and stocks.
    void AddFloors(int count, int32_t level = 1, double stock = 0.0) {
        for (int i = 0; i < count; ++i) {
            const auto floor = static_cast<int32_t>(Current().kitchen.size());
            Current().kitchen.push_back(state::KitchenData{level, floor, stock});
        }
    }

    // Writes to the record directly, as if the steps came from an earlier session; nothing in the
    // running game is called.
    void CompleteTutorial(std::initializer_list<int32_t> steps) {
        for (int32_t step : steps) {
            database.tutorialCompleted.push_back(step);
        }
    }

    // ---- running the chain

    void StartGame() {
        game->Start();
        layout->Arrange();
    }

    void Unlock() {
        game->UnlockKitchen();
        layout->Arrange();
    }

    // The count must not be negative: the cast to an unsigned type would turn -1 into an enormous
    // run.
    void Step(int frames = 1) { loop.RunFixedFrames(static_cast<uint64_t>(frames), kFrame); }

    // Frames stepped until `done` holds (0 when it holds already), or -1 after `maxFrames`.
    int StepUntil(const std::function<bool()>& done, int maxFrames = 60 * 120) {
        // The condition is tested before each step, so one that becomes true after the third step
        // returns 3. The default limit of 7,200 frames is two simulated minutes.
        for (int frames = 0; frames <= maxFrames; ++frames) {
            if (done()) {
                return frames;
            }
            Step();
        }
        return -1;
    }

    // Seats a manager the way the manager screen does.
    void Manage(managers::ManagerController& slot) {
        // The profile is in the seat before ManagerAssign runs. All seats share the one `boss`
        // record.
        slot.managerProfile = &boss;
        slot.ManagerAssign();
    }
    void Unmanage(managers::ManagerController& slot) { slot.ManagerUnassign(); }

    // ---- reading the chain

    production::KitchenController& Floor(std::size_t index) {
        // The cast is to a reference, so a floor of another type throws std::bad_cast and fails
        // the test instead of being misread.
        return dynamic_cast<production::KitchenController&>(*game->kitchenController.at(index));
    }

    // Also true before the first tap and for a floor without cooks, so on its own it does not
    // prove that a cycle has run.
    bool AllResting(production::KitchenController& floor) {
        for (const production::TransporterController* cook : floor.transporterController) {
            if (!cook->isIdle) {
                return false;
            }
        }
        return true;
    }

    // Where the cabin stops for `index`, in the shaft's units.
    float FloorHeight(std::size_t index) {
        // Goes through world coordinates because floor and cabin hang under different parents.
        // With this layout the result is 2 * index + 1: floor 0 is at 1, floor 1 at 3, floor 2 at
        // 5.
        const engine::Node& view = Floor(index).GetNode();
        return cabin->Parent()->PointToLocal(view.WorldPosition()).y;
    }

    // A label that was not wired reads as a dash, so the comparison fails with a readable text
    // instead of a crash.
    static std::string Text(const engine::Label* label) { return label ? label->Text() : "-"; }

    bool Done(int32_t step) const { return game->IsDoneTutorial(step); }

    // ---- the scene

    engine::Log quiet{engine::Log::Echo::Quiet};
    TempFolder folder{"production"};
    Nolt::NOLTContext nolt{engine::Paths(KT_DEFAULT_CONTENT_DIR, folder.Path()), nullptr};
    engine::FakeClock clock{std::chrono::system_clock::now()};
    economy::Configuration configuration = LoadShipped();
    economy::GameProcess process{configuration};
    state::Database database;
    state::ManagerProfile boss;
    engine::SkeletonLibrary figures{std::string(KT_DEFAULT_CONTENT_DIR) + "/animations"};
    app::Screens screens{std::string(KT_DEFAULT_CONTENT_DIR) + "/screens"};

    // The loop outlives the scene: tasks end with their owners, while the scheduler is there.
    engine::GameLoop loop{scene};
    engine::Scene scene;
    engine::RunContext run{quiet, nolt, nolt.localization, scene};

    state::GameManager* game = nullptr;
    app::TowerLayout* layout = nullptr;
    engine::Node* kitchens = nullptr;
    production::ElevatorController* elevator = nullptr;
    engine::Node* cabin = nullptr;
    managers::ManagerController* elevatorSeat = nullptr;

private:
    static economy::Configuration LoadShipped() {
        auto loaded = economy::ConfigurationLoader::LoadFile(std::string(KT_DEFAULT_CONTENT_DIR) +
                                                             "/balance.json");
        EXPECT_TRUE(loaded.value.has_value()) << loaded.error;
        return loaded.value.value_or(economy::Configuration{});
    }

    void BuildScene() {
        engine::Node& root = scene.Root();
        root.AddChild("Tracking").AddComponent<shell::Tracking>();
        game = &root.AddChild("GameManager").AddComponent<state::GameManager>();
        game->database = &database;
        game->configuration = &configuration;
        game->process = &process;

        // The world's tower: the floors under the restaurant's storey.
        layout = &app::TowerLayout::Build(screens, root);
        engine::Node& tower = *layout->top;
        kitchens = layout->kitchens;
        game->kitchenContent = kitchens;
        game->kitchenPrefab =
            app::KitchenFloorView::Template(screens, loop.Tasks(), clock, {}, {}, &figures);
        elevator = &app::ElevatorView::Build(screens, tower, *kitchens, loop.Tasks(), clock, {}, {},
                                             &figures);
        game->elevator = elevator;
        cabin = elevator->targetCabin;
        elevatorSeat = elevator->managerController;
        // The counter's step-4 pointer, which a restaurant would hand the elevator.
        elevator->tutorial_4 = &tower.AddChild("Tutorial4");
        elevator->tutorial_4->Hide();
        EXPECT_EQ(screens.Error(), "");
    }
};
