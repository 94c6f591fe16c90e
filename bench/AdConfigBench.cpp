// Speed of applying an ad configuration: reading and checking the text, setting up the
// networks and building every placement with its controllers. A server may send a large one,
// and it is applied between two frames.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "advertisement/AdvertContext.h"
#include "advertisement/AdvertManager.h"
#include "advertisement/networks/AdNetworks.h"
#include "engine/GameLoop.h"
#include "engine/Log.h"
#include "engine/Paths.h"
#include "engine/RunContext.h"
#include "engine/Scene.h"
#include "services/NOLTContext.h"

namespace {

using Nolt::advertisement::AdvertContext;
using Nolt::advertisement::AdvertManager;
namespace networks = Nolt::advertisement::networks;

// `placements` placements of rotating kinds, each with `ads` ads spread over the networks.
std::string MakeConfig(int placements, int ads) {
    // Both tables are read with wrapping indexes, so their order decides which network and kind
    // each placement gets.
    const char* sources[] = {"Admob", "TopOn", "Unity"};
    const char* types[] = {"RewardVideo", "Interstitial", "Banner", "FullVideo"};
    nlohmann::ordered_json config;
    config["vendorList"] = {{{"name", "Admob"}, {"appid", "ca-app-pub-7465302919382216~41263"}},
                            {{"name", "TopOn"}, {"appid", "a64b2e7f1c9d35|5e0c8a4f2b7d91e3"}},
                            {{"name", "Unity"}, {"appid", "4876213"}}};
    nlohmann::ordered_json placeList = nlohmann::ordered_json::array();
    for (int p = 0; p < placements; ++p) {
        nlohmann::ordered_json adList = nlohmann::ordered_json::array();
        for (int a = 0; a < ads; ++a) {
            // The network index starts at the placement's number and wraps at three, so
            // neighbouring placements lead with different networks. Placement 1 with five ads gets
            // TopOn, Unity, Admob, TopOn, Unity. The unit id joins both indexes and so stays
            // unique in the whole text.
            adList.push_back({{"source", sources[(p + a) % 3]},
                              {"adid", "unit_" + std::to_string(p) + "_" + std::to_string(a)},
                              {"loadSecond", 3600},
                              {"showTimes", 1}});
        }
        // Kind repeats every four placements and play model every two, so the two are tied:
        // RewardVideo and Banner come out as Priority, Interstitial and FullVideo as Rotate.
        // Placement 5 is an Interstitial, Rotate, with launchTime 2.
        placeList.push_back({{"name", "place_" + std::to_string(p)},
                             {"type", types[p % 4]},
                             {"playModel", p % 2 == 0 ? "Priority" : "Rotate"},
                             {"launchTime", p % 3},
                             {"show", true},
                             {"adList", adList}});
    }
    config["placeList"] = placeList;
    return config.dump(2);
}

// What a run of the game gives the manager: a quiet log, a framework context without a
// preference store or files, and simulated networks.
struct Environment {
    // Member order matters from here on: the loop is built on the scene, the networks on the
    // loop's tasks, and the run context on the log, the context and the networks. Destruction goes
    // the other way round.
    engine::Log log{engine::Log::Echo::Quiet};
    Nolt::NOLTContext context{engine::Paths(std::filesystem::path(), std::filesystem::path()),
                              nullptr};
    engine::Scene scene;
    engine::GameLoop loop{scene};
    networks::AdNetworks ads{loop.Tasks(), networks::NetworkSettings::Defaults(),
                             networks::NetworkSimulation::Options::Deterministic(7)};
    engine::RunContext run{log, context, context.localization, ads};
};

void BM_ApplyAdConfig(benchmark::State& state) {
    const std::string text =
        MakeConfig(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    Environment environment;
    for (auto _ : state) {
        // Building the context and fetching the manager stay off the clock. Each pass gets its own
        // context, so the configuration is not applied on top of the last pass's placements.
        state.PauseTiming();
        std::optional<AdvertContext> context;
        context.emplace();
        std::optional<engine::RunContext> run;
        run.emplace(*context);
        AdvertManager* manager = AdvertManager::getInstance("Kitchen Tower", "", false);
        state.ResumeTiming();

        const engine::Result<nlohmann::ordered_json> config = AdvertManager::readConfigText(text);
        // Text that fails to read short-circuits here, so libInitByJConfig gets only a config that
        // holds a value.
        const bool applied = config && manager->libInitByJConfig(*config.value);
        benchmark::DoNotOptimize(applied);

        state.PauseTiming();
        // The placement count is compared as well, so a pass that built fewer than the 20 asked
        // for is not reported as a quick one.
        if (!applied || manager->Placements().size() != static_cast<size_t>(state.range(0))) {
            state.SkipWithError("the configuration did not apply");
        }
        // The run context was made from the advert context, so it goes first, and both go while
        // the clock is stopped.
        run.reset();
        context.reset();
        state.ResumeTiming();
    }
    state.SetLabel(std::to_string(text.size()) + " bytes");
}
BENCHMARK(BM_ApplyAdConfig)->Args({20, 5})->Unit(benchmark::kMicrosecond);

// Reads a text of the same 20 by 5 size as the benchmark above without applying it, so the gap
// between the two figures is roughly the cost of applying.
void BM_ReadAdConfigText(benchmark::State& state) {
    const std::string text = MakeConfig(20, 5);
    for (auto _ : state) {
        benchmark::DoNotOptimize(AdvertManager::readConfigText(text));
    }
}
BENCHMARK(BM_ReadAdConfigText)->Unit(benchmark::kMicrosecond);

}  // namespace
