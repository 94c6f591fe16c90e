// Opening and closing a floor's manager screen in the real game scene with 60 managers waiting
// for a seat and the floor's own seated: the first opening makes the cards, every later one
// must reuse them. The benchmark fails when a card or any other node appears after the first
// opening. Targets: bench/targets.json.

#include <benchmark/benchmark.h>

#include "HeadlessGame.h"
#include "managers/screens/ManagerPopup.h"
#include "production/KitchenController.h"
#include "state/GameManager.h"

namespace {

using bench::HeadlessGame;

constexpr int kFloors = 30;
constexpr int kWaiting = 60;

int Cards(const managers::ManagerPopup& screen) {
    return screen.assignContent->ChildCount() + screen.unassignContent->ChildCount();
}

void BM_ManagerScreenShowClose(benchmark::State& state) {
    HeadlessGame game({.floors = kFloors, .waitingManagers = kWaiting}, 1.0);
    if (!game.Error().empty()) {
        state.SkipWithError(game.Error().c_str());
        return;
    }
    managers::ManagerPopup& screen = managers::ManagerPopup::Instance();
    auto& floor = *static_cast<production::KitchenController*>(
        state::GameManager::Instance().kitchenController.back());

    screen.Show(floor);
    if (Cards(screen) != kWaiting + 1 || !screen.targetPopup->IsShown()) {
        state.SkipWithError("the screen does not show the seated manager and every waiting one");
        return;
    }
    screen.Close();
    const int cards = Cards(screen);
    const std::size_t pooled = screen.profileItem.size();
    const int nodes = game.NodeCount();

    for (auto _ : state) {
        screen.Show(floor);
        screen.Close();
        if (Cards(screen) != cards) {
            state.SkipWithError("a card was made after the first opening");
            break;
        }
    }
    if (screen.profileItem.size() != pooled || game.NodeCount() != nodes) {
        state.SkipWithError("nodes were made after the first opening");
    }
    state.counters["cards"] = cards;
    state.counters["new_nodes"] = game.NodeCount() - nodes;
}
BENCHMARK(BM_ManagerScreenShowClose)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
