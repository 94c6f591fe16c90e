// The production chain in the real game scene, headless, on a returning player's save: a whole
// frame with every cook, the cabin and every waiter at work and every station managed, at 1 to
// 30 floors so the table can show how the frame grows with the tower; one delivery at the
// counter with every listener of a full game following the cash; the idle income worked out
// again. Targets: bench/targets.json.

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

#include "HeadlessGame.h"
#include "production/ObjectPool.h"
#include "production/RestaurantController.h"
#include "state/GameManager.h"

namespace {

using bench::FullTowerSave;
using bench::HeadlessGame;

constexpr int kMaxFloors = 30;

// Skips the benchmark and says why when the game is not in the state it measures.
bool Ready(benchmark::State& state, HeadlessGame& game) {
    if (!game.Error().empty()) {
        state.SkipWithError(game.Error().c_str());
        return false;
    }
    if (!game.AllWorking()) {
        state.SkipWithError("not every worker is busy and managed after the warm-up");
        return false;
    }
    if (!game.Earned()) {
        state.SkipWithError("the counter took no money in the warm-up");
        return false;
    }
    return true;
}

production::RestaurantController& Counter() {
    return *static_cast<production::RestaurantController*>(
        state::GameManager::Instance().restaurant);
}

// Argument: the floors of the save, each at a high level with every bonus cook.
void BM_GameFrame(benchmark::State& state) {
    const auto floors = static_cast<int>(state.range(0));
    HeadlessGame game({.floors = floors});
    if (!Ready(state, game)) {
        return;
    }
    for (auto _ : state) {
        game.Frame();
    }
    if (!game.AllWorking()) {
        state.SkipWithError("a worker stopped during the timed frames");
    }
    state.counters["floors"] = floors;
    state.counters["cooks"] = game.Cooks();
    state.counters["waiters"] = game.Waiters();
}
BENCHMARK(BM_GameFrame)
    ->ArgName("floors")
    ->Arg(1)
    ->Arg(5)
    ->Arg(10)
    ->Arg(20)
    ->Arg(kMaxFloors)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// A waiter's handover: the cash moves, the HUD shows it, every floor, the elevator, the
// counter, the barrier, the upgrade panels and the manager screen look again at what is
// affordable, and a cash pop-up rises from the pool. The pop-up goes back to the pool
// untimed, as its clip's end would send it a second later.
void BM_CounterDelivery(benchmark::State& state) {
    HeadlessGame game({.floors = kMaxFloors});
    if (!Ready(state, game)) {
        return;
    }
    production::RestaurantController& counter = Counter();
    engine::Node& popups = *counter.jumpCashPosition;
    const double load = counter.restaurantProperties.loadPerWaiter;
    const double cashBefore = game.Game().Data().database.cash;
    for (auto _ : state) {
        const int shown = popups.ChildCount();
        const auto start = std::chrono::steady_clock::now();
        counter.SetCash(load);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        if (popups.ChildCount() != shown + 1) {
            state.SkipWithError("a delivery did not show its cash pop-up");
            break;
        }
        production::ObjectPool::Despawn(*popups.Child(popups.ChildCount() - 1));
    }
    if (!(game.Game().Data().database.cash > cashBefore)) {
        state.SkipWithError("the deliveries paid nothing");
    }
    state.counters["floors"] =
        static_cast<double>(state::GameManager::Instance().kitchenController.size());
}
BENCHMARK(BM_CounterDelivery)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// Run after every upgrade and every change of a seat.
void BM_IdleCashCompute(benchmark::State& state) {
    HeadlessGame game({.floors = kMaxFloors});
    if (!Ready(state, game)) {
        return;
    }
    state::GameManager& hub = state::GameManager::Instance();
    const state::Restaurant& saved = game.Game().Data().database.restaurant[0];
    for (auto _ : state) {
        hub.IdleCashCompute();
        benchmark::DoNotOptimize(saved.idleCash);
    }
    if (!(saved.idleCash > 0.0)) {
        state.SkipWithError("a fully managed tower earned nothing idle");
    }
    state.counters["idle_per_s"] = saved.idleCash;
}
BENCHMARK(BM_IdleCashCompute)
    ->Unit(benchmark::kNanosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
