#pragma once
// A headless production chain: the shipped balancing file and formulas, a game manager over a
// save record of the test's own, floors made from a plain floor template (markers, cooks with
// the shipped cook figure, labels, indicator and hint nodes, a manager seat) stacked under one
// another as the tower stacks them, and the elevator with its cabin in a shaft beside them.
// The loop runs at a fixed frame time, so every run steps the same frames.

#include <gtest/gtest.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <string>

#include "TempFolder.h"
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
    static constexpr float kFloorPixels = 150.0f;
    static constexpr float kPixelsPerUnit = 75.0f;
    // A floor's markers, in its stage's units.
    static constexpr engine::Vec3 kGathering{-1.0f, 0.0f, 0.0f};
    static constexpr engine::Vec3 kStove{2.8f, 0.0f, 0.0f};
    // The cabin's home: one floor spacing above floor 0's middle.
    static constexpr engine::Vec3 kCabinHome{0.0f, -1.0f, 0.0f};

    ProductionFixture() {
        loop.Time().SetFixedStep(kFrame);
        Nolt::NOLTLocalization::setLanguage("en");
        database.restaurant.push_back(state::Restaurant{});
        BuildScene();
    }

    // ---- the save record, before StartGame

    state::Restaurant& Current() { return database.restaurant[0]; }

    void AddFloors(int count, int32_t level = 1, double stock = 0.0) {
        for (int i = 0; i < count; ++i) {
            const auto floor = static_cast<int32_t>(Current().kitchen.size());
            Current().kitchen.push_back(state::KitchenData{level, floor, stock});
        }
    }

    void CompleteTutorial(std::initializer_list<int32_t> steps) {
        for (int32_t step : steps) {
            database.tutorialCompleted.push_back(step);
        }
    }

    // ---- running the chain

    void StartGame() {
        game->Start();
        Arrange();
    }

    void Unlock() {
        game->UnlockKitchen();
        Arrange();
    }

    void Step(int frames = 1) { loop.RunFixedFrames(static_cast<uint64_t>(frames), kFrame); }

    // Frames stepped until `done` holds (0 when it holds already), or -1 after `maxFrames`.
    int StepUntil(const std::function<bool()>& done, int maxFrames = 60 * 120) {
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
        slot.managerProfile = &boss;
        slot.ManagerAssign();
    }
    void Unmanage(managers::ManagerController& slot) { slot.ManagerUnassign(); }

    // ---- reading the chain

    production::KitchenController& Floor(std::size_t index) {
        return dynamic_cast<production::KitchenController&>(*game->kitchenController.at(index));
    }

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
        const engine::Node& view = Floor(index).GetNode();
        return cabin->Parent()->PointToLocal(view.WorldPosition()).y;
    }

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

    // The loop outlives the scene: tasks end with their owners, while the scheduler is there.
    engine::GameLoop loop{scene};
    engine::Scene scene;
    engine::RunContext run{quiet, nolt, nolt.localization, scene};

    state::GameManager* game = nullptr;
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

    static engine::Label& AddLabel(engine::Node& parent, const std::string& name) {
        return parent.AddChild(name).AddComponent<engine::Label>();
    }

    static engine::Node& AddHidden(engine::Node& parent, const std::string& name) {
        engine::Node& node = parent.AddChild(name);
        node.Hide();
        return node;
    }

    void BuildScene() {
        engine::Node& root = scene.Root();
        root.AddChild("Tracking").AddComponent<shell::Tracking>();
        game = &root.AddChild("GameManager").AddComponent<state::GameManager>();
        game->database = &database;
        game->configuration = &configuration;
        game->process = &process;

        engine::Node& tower = root.AddChild("Tower");
        tower.position = {270.0f, 100.0f, 0.0f};
        kitchens = &tower.AddChild("Kitchens");
        kitchens->position = {0.0f, 240.0f, 0.0f};
        kitchens->AddChild("Street");
        game->kitchenContent = kitchens;
        game->kitchenPrefab = FloorTemplate();

        BuildElevator(tower);
        game->elevator = elevator;
    }

    void BuildElevator(engine::Node& tower) {
        engine::Node& shaft = tower.AddChild("Elevator");
        shaft.position = {-225.0f, 240.0f, 0.0f};
        elevator = &shaft.AddComponent<production::ElevatorController>(loop.Tasks());
        engine::Node& stage = shaft.AddChild("Stage");
        stage.scale = {kPixelsPerUnit, kPixelsPerUnit};
        engine::Node& home = stage.AddChild("CabinPoint");
        home.position = kCabinHome;
        cabin = &stage.AddChild("Cabin");
        cabin->position = kCabinHome;
        elevator->cabinPoint = &home;
        elevator->targetCabin = cabin;

        engine::Node& fill = cabin->AddChild("Fill");
        fill.size = {10.0f, 0.0f};
        elevator->productFill = &fill;
        elevator->cabinText = &AddLabel(*cabin, "CabinText");
        engine::Node& progress = AddHidden(*cabin, "Progress");
        elevator->progress = &progress;
        elevator->processFill =
            &progress.AddComponent<engine::Picture>("ui/progress_fill", engine::Vec2{80.0f, 12.0f});
        elevator->cashText = &AddLabel(shaft, "Stock");
        elevator->levelText = &AddLabel(shaft, "Level");
        elevator->productFX = &AddHidden(shaft, "ProductFX");
        for (std::size_t i = 0; i < elevator->levelUp.size(); ++i) {
            elevator->levelUp[i] = &AddHidden(shaft, "LevelUp" + std::to_string(i + 1));
        }
        elevator->tutorial_3 = &AddHidden(shaft, "Tutorial3");
        elevator->tutorial_4 = &AddHidden(shaft, "Tutorial4");
        elevatorSeat = &shaft.AddChild("Manager").AddComponent<managers::ManagerController>(
            loop.Tasks(), clock);
        elevatorSeat->boostController = &elevator->boostController;
        elevator->managerController = elevatorSeat;
    }

    engine::Template FloorTemplate() {
        return engine::Template("Kitchen", [this](engine::Node& view) {
            view.size = {540.0f, kFloorPixels};
            auto& floor = view.AddComponent<production::KitchenController>();
            engine::Node& stage = view.AddChild("Stage");
            stage.scale = {kPixelsPerUnit, kPixelsPerUnit};
            stage.position = {0.0f, 43.0f, 0.0f};
            floor.gatheringPoint = &stage.AddChild("Gathering");
            floor.gatheringPoint->position = kGathering;
            floor.exploitedPoint = &stage.AddChild("Stove");
            floor.exploitedPoint->position = kStove;
            floor.kitchenGroup = &stage.AddChild("Cooks");
            floor.transporterPrefab = CookTemplate();

            floor.floorText = &AddLabel(view, "FloorNumber");
            floor.cashText = &AddLabel(view, "Stock");
            floor.levelText = &AddLabel(view, "Level");
            for (std::size_t i = 0; i < floor.levelUp.size(); ++i) {
                floor.levelUp[i] = &AddHidden(view, "LevelUp" + std::to_string(i + 1));
            }
            floor.tutorial_2 = &AddHidden(view, "Tutorial2");
            floor.tutorial_5 = &AddHidden(view, "Tutorial5");
            auto& seat = view.AddChild("Manager").AddComponent<managers::ManagerController>(
                loop.Tasks(), clock);
            seat.boostController = &floor.boostController;
            floor.managerController = &seat;
        });
    }

    engine::Template CookTemplate() {
        return engine::Template("Cook", [this](engine::Node& view) {
            auto& cook = view.AddComponent<production::TransporterController>(loop.Tasks());
            engine::Node& figure = view.AddChild("Figure");
            figure.scale = {1.0f / kPixelsPerUnit, 1.0f / kPixelsPerUnit};
            cook.animator = &figure.AddComponent<engine::SkeletonAnimation>(figures.Get("cook"));
            cook.animatorTransform = &figure;
            cook.animator->Play(production::TransporterController::kRest);
        });
    }

    // As the tower does: the newest floor view first after the street, floor 0 last, on top.
    void Arrange() {
        const int children = kitchens->ChildCount();
        for (int i = 1; i < children; ++i) {
            const int fromTop = children - 1 - i;
            kitchens->Child(i)->position.y = kFloorPixels * (static_cast<float>(fromTop) + 0.5f);
        }
    }
};
