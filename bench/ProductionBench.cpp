// One frame of the production chain at the top of the tower: 30 floors built from the floor
// view with their cooks, and the elevator, every station run by a manager, so every cook and
// the cabin move each frame. The frame also poses every cook's figure.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "app/ElevatorView.h"
#include "app/KitchenFloorView.h"
#include "app/TowerLayout.h"
#include "economy/ConfigurationLoader.h"
#include "economy/GameProcess.h"
#include "engine/FakeClock.h"
#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/Scene.h"
#include "engine/SkeletonLibrary.h"
#include "managers/ManagerController.h"
#include "production/KitchenController.h"
#include "services/NOLTContext.h"
#include "shell/Tracking.h"
#include "state/GameManager.h"

namespace {

constexpr int kFloors = 30;

struct Tower {
    explicit Tower(int32_t level) {
        loop.Time().SetFixedStep(1.0 / 60.0);
        database.restaurant.push_back(state::Restaurant{});
        database.tutorialCompleted = {1, 2, 3, 4, 5, 6};
        for (int32_t floor = 0; floor < kFloors; ++floor) {
            database.restaurant[0].kitchen.push_back(state::KitchenData{level, floor, 0.0});
        }

        engine::Node& root = scene.Root();
        root.AddChild("Tracking").AddComponent<shell::Tracking>();
        game = &root.AddChild("GameManager").AddComponent<state::GameManager>();
        game->database = &database;
        game->configuration = &*configuration;
        game->process = &process;

        engine::Node& world = root.AddChild("World");
        world.size = {540, 844};
        engine::Node& stack = world.AddChild("Stack");
        stack.size = world.size;
        engine::Node& tower = stack.AddChild("Tower");
        engine::Node& kitchens = tower.AddChild("Kitchens");
        kitchens.position.y = 500;
        kitchens.AddChild("Street").size = {540, 160};
        auto& layout = world.AddComponent<app::TowerLayout>();
        layout.content = &stack;
        layout.top = &tower;
        layout.kitchens = &kitchens;
        layout.aboveFloors = 500;
        layout.belowFloors = 160;

        const auto open = [](production::KitchenController&) {};
        game->kitchenContent = &kitchens;
        game->kitchenPrefab =
            app::KitchenFloorView::Template(loop.Tasks(), clock, open, open, &figures);
        auto& elevator = app::ElevatorView::Build(
            tower, kitchens, loop.Tasks(), clock, [] {}, [] {}, &figures);
        game->elevator = &elevator;
        game->Start();

        for (state::KitchenStation* floor : game->kitchenController) {
            Seat(*static_cast<production::KitchenController*>(floor)->managerController);
        }
        Seat(*elevator.managerController);
        // Past the first trip, so the cabin has floors to visit and cooks are spread out.
        loop.RunFixedFrames(600);
    }

    void Seat(managers::ManagerController& slot) {
        slot.managerProfile = &boss;
        slot.ManagerAssign();
    }

    engine::Log log{engine::Log::Echo::Quiet};
    engine::Log::Scope useLog{log};
    Nolt::NOLTContext nolt{engine::Paths::FromEnvironment(), nullptr};
    Nolt::NOLTContext::Scope useNolt{nolt};
    engine::FakeClock clock{std::chrono::system_clock::now()};
    std::optional<economy::Configuration> configuration =
        economy::ConfigurationLoader::LoadFile(std::string(KT_DEFAULT_CONTENT_DIR) +
                                               "/balance.json")
            .configuration;
    economy::GameProcess process{*configuration};
    state::Database database;
    state::ManagerProfile boss;
    engine::SkeletonLibrary figures{std::string(KT_DEFAULT_CONTENT_DIR) + "/animations"};
    engine::GameLoop loop{scene};
    engine::Scene scene;
    engine::Scene::RunningScope running{scene};
    state::GameManager* game = nullptr;
};

// Argument: the floors' level (1: one cook each; the maximum: every bonus cook).
void BM_ProductionChainFrame(benchmark::State& state) {
    Tower tower(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        tower.loop.Step(1.0 / 60.0);
    }
    state.counters["stock"] = tower.database.restaurant[0].elevator.cash;
}
BENCHMARK(BM_ProductionChainFrame)->Arg(1)->Arg(400)->Unit(benchmark::kMicrosecond);

}  // namespace
