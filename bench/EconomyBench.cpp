// Speed of the formulas and amount texts that run on every cash change and label refresh,
// and proof that the hot formulas do not touch the heap.

#include <benchmark/benchmark.h>

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <string>

#include "economy/Configuration.h"
#include "economy/GameProcess.h"
#include "economy/GameUtilities.h"

namespace {

std::atomic<std::size_t> allocations{0};

}  // namespace

// Counts every heap allocation of the benchmark program; the counters below report them per
// iteration.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) {
        return memory;
    }
    throw std::bad_alloc();
}

[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace {

using economy::Configuration;
using economy::GameProcess;
using economy::Location;

// Values of the shape a balancing file has: a few dozen bonus levels, fractional factors.
Configuration MakeConfiguration() {
    Configuration c;
    c.kitchen.maxLevel = 400;
    c.kitchen.maxFloor = 30;
    c.kitchen.barrierStep = 5;
    c.kitchen.baseUnlockPrice = 60;
    c.kitchen.minSuperCashUnlock = 5;
    c.kitchen.maxSuperCashUnlock = 800;
    c.kitchen.baseCookingTime = 3.0f;
    c.kitchen.baseWalkingSpeed = 1.4f;
    c.kitchen.unlockPriceFactor = 7.3f;
    c.kitchen.unlockBarrierFactor = 1.6f;
    c.kitchen.upgradePriceFactor = 13.0f;
    c.kitchen.upgradeBonusFactor = 9.5f;
    c.kitchen.transporterCapacityFactor = 1.7f;
    c.kitchen.bonusTransporterLevel = {10, 25, 50, 100, 150, 200, 300};
    for (int level = 10; level <= 400; level += 10) {
        c.kitchen.bonus.push_back({level, level / 10});
    }
    c.elevator.maxLevel = 600;
    c.elevator.baseUpgradePrice = 100;
    c.elevator.upgradePriceFactor = 15.0f;
    c.elevator.loadFactor = 150.0f;
    c.elevator.upgradeLoadBonusFactor = 9.0f;
    c.elevator.baseLoadingTime = 2.0f;
    c.elevator.baseMovementSpeed = 1.1f;
    c.elevator.movementSpeedFactor = 3.0f;
    c.elevator.bonus = {{10, 1}, {25, 2}, {50, 5}};
    c.restaurant = {};
    c.restaurant.bonus = {{10, 1}};
    return c;
}

void ReportAllocations(benchmark::State& state, std::size_t before) {
    const std::size_t made = allocations.load(std::memory_order_relaxed) - before;
    state.counters["allocs/iter"] =
        benchmark::Counter(static_cast<double>(made), benchmark::Counter::kAvgIterations);
}

void BM_CurrenciesConvert(benchmark::State& state) {
    // Every branch: plain amounts, each suffix range, the end of the table and beyond.
    const std::array<double, 16> amounts = {0.0,      7.0,     999.4,   1500.0, 12345.0, 123456.0,
                                            999999.0, 2.5e9,   4.56e12, 1e15,   7.77e21, 3.21e50,
                                            1e92,     1.23e96, -50.0,   86.75};
    std::size_t i = 0;
    const std::size_t before = allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        std::string text = economy::GameUtilities::Currencies::Convert(amounts[i]);
        benchmark::DoNotOptimize(text);
        i = (i + 1) % amounts.size();
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_CurrenciesConvert);

// The worst case of the suffix search: every one of the 30 divisions runs.
void BM_CurrenciesConvertBeyondLastSuffix(benchmark::State& state) {
    double amount = 1.23e96;
    for (auto _ : state) {
        benchmark::DoNotOptimize(amount);
        std::string text = economy::GameUtilities::Currencies::Convert(amount);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_CurrenciesConvertBeyondLastSuffix);

// Every station runs this on each cash change: a kitchen floor (whose base is its floor price)
// and the elevator, over a spread of levels and cash.
void BM_GetMaxUpgradeLevel(benchmark::State& state) {
    const Location location = static_cast<Location>(state.range(0));
    const Configuration configuration = MakeConfiguration();
    const GameProcess process(configuration);
    const std::array<double, 4> cash = {90.0, 1e4, 3.3e8, 7e20};
    std::size_t i = 0;
    int level = 1;
    const std::size_t before = allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        benchmark::DoNotOptimize(process.GetMaxUpgradeLevel(cash[i % cash.size()], 0, level,
                                                            location, static_cast<int>(i % 8)));
        ++i;
        level = level % 300 + 1;
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_GetMaxUpgradeLevel)
    ->ArgName("location")
    ->Arg(static_cast<int>(Location::Kitchen))
    ->Arg(static_cast<int>(Location::Elevator));

void BM_GetKitchenProperties(benchmark::State& state) {
    const Configuration configuration = MakeConfiguration();
    const GameProcess process(configuration);
    int level = 1;
    int floor = 0;
    const std::size_t before = allocations.load(std::memory_order_relaxed);
    for (auto _ : state) {
        benchmark::DoNotOptimize(process.GetKitchenProperties(2.0f, floor, level, 1.0f));
        level = level % 400 + 1;
        floor = (floor + 1) % 30;
    }
    ReportAllocations(state, before);
}
BENCHMARK(BM_GetKitchenProperties);

}  // namespace
