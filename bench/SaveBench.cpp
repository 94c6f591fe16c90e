// Speed of the save moments on the largest record the shipped balancing allows: every floor
// built, 60 managers, a full inventory. Saving and loading go through a real preference store
// file, so the durable write is part of the figure.

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "economy/ConfigurationLoader.h"
#include "engine/FakeClock.h"
#include "engine/Log.h"
#include "engine/PreferenceStore.h"
#include "engine/RunContext.h"
#include "engine/Scene.h"
#include "state/DataManager.h"
#include "state/DatabaseJson.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// The fixed start of the fake clock and of every record, 09:00:00 on 10 March 2024, so the real
// date does not enter the data. The managers' lastActive text below names the second just before
// it.
const engine::WallTime kNow = std::chrono::sys_days{std::chrono::year{2024} / 3 / 10} + 9h;

// A balance.json that does not load gives a default-constructed Configuration instead of an error,
// and the figures then describe a record of that size.
economy::Configuration ShippedConfiguration() {
    auto loaded =
        economy::ConfigurationLoader::LoadFile(fs::path(KT_DEFAULT_CONTENT_DIR) / "balance.json");
    return loaded.value.value_or(economy::Configuration{});
}

state::Database LargeRecord(const economy::Configuration& configuration) {
    state::Database d = state::NewDatabase(configuration, kNow);
    d.cash = 1.234567890123e45;
    for (int i = 0; i < 20; ++i) {
        // The first value grows by 300, the second cycles through 2 to 5, the third counts from 1:
        // i = 0 gives {300, 2, 1}, i = 5 gives {1800, 3, 6}.
        d.item.push_back({300 * (i + 1), 2 + i % 4, 1 + i});
    }
    d.nonConsume = {"onlinepack", "offlinepack"};
    d.tutorialCompleted = {1, 2, 3, 4, 5, 6};
    state::Restaurant& r = d.restaurant[0];
    r.idleCash = 9.87654321e30;
    for (int floor = 0; floor < configuration.kitchen.maxFloor; ++floor) {
        // Dividing by floor + 3 never divides by zero and gives each floor a different amount,
        // about 3.33e19 on floor 0 and 2.5e19 on floor 1.
        r.kitchen.push_back({configuration.kitchen.maxLevel, floor, 1e20 / (floor + 3)});
    }
    for (int i = 0; i < 60; ++i) {
        state::ManagerProfile p;
        // The first maxFloor + 2 managers are assigned and the rest are not; from a maxFloor of 58
        // on, all 60 would be.
        p.assign = i < configuration.kitchen.maxFloor + 2;
        p.price = 500.0 * (i + 1) * 1.1;
        p.location = static_cast<economy::Location>(i % 3);
        p.kitchenFloor = i % configuration.kitchen.maxFloor;
        p.remainingTime = i * 7;
        p.lastActive = "2024-03-10 08:59:59";
        // The remainders 3, 6, 3 and 4 repeat together every 12 managers, so the 60 hold each of
        // the 12 combinations five times. Manager 17 gets location 2, skill 5, state 2 and
        // experience 1.
        p.skill = static_cast<economy::ManagerSkill>(i % 6);
        p.state = static_cast<economy::ManagerState>(i % 3);
        p.experience = static_cast<economy::Experience>(i % 4);
        r.profile.push_back(p);
    }
    r.boost.boosts = {{300, 2, 100}, {600, 3, 500}, {1200, 5, 1000}};
    r.kitchenRecruitment = 20;
    r.elevatorRecruitment = 20;
    r.restaurantRecruitment = 20;
    return d;
}

// A store file in a fresh temporary folder, removed at the end.
struct TempStore {
    TempStore() {
        std::string pattern = (fs::temp_directory_path() / "kt-savebench-XXXXXX").string();
        // mkdtemp replaces the X's inside pattern itself, so it needs the writable string; folder
        // then copies the finished name.
        folder = mkdtemp(pattern.data());
        store = engine::PreferenceStore::Open(folder / "prefs.sqlite");
    }
    ~TempStore() {
        // Members are destroyed only after this body, so without the reset the store would still
        // be open while its folder is deleted.
        store.reset();
        fs::remove_all(folder);
    }
    fs::path folder;
    std::unique_ptr<engine::PreferenceStore> store;
};

// Members are built in declaration order: run and data both need scene, so it stands before them.
// The manager gets plain pointers to configuration, clock and the store, so the store must outlive
// the Game; the benchmarks declare TempStore first for that.
struct Game {
    explicit Game(engine::PreferenceStore& store) {
        data.configuration = &configuration;
        data.preferences = &store;
        data.clock = &clock;
    }
    economy::Configuration configuration = ShippedConfiguration();
    engine::FakeClock clock{kNow};
    engine::Scene scene;
    engine::RunContext run{scene};
    state::DataManager& data =
        scene.Root().AddChild("DataManager").AddComponent<state::DataManager>();
};

void BM_SaveLargeRecord(benchmark::State& state) {
    TempStore temp;
    Game game(*temp.store);
    game.data.LoadDatabase();
    game.data.database = LargeRecord(game.configuration);
    for (auto _ : state) {
        // Each save happens one game second after the last, so no two carry the same clock time.
        game.clock.Advance(1s);
        if (!game.data.SaveDatabase()) {
            state.SkipWithError("the save was refused");
            break;
        }
    }
    // Measured after the loop, so this extra conversion is not timed. It is the length of the JSON
    // text, not of the store file.
    state.counters["bytes"] =
        static_cast<double>(state::DatabaseJson::ToText(game.data.database).size());
}
BENCHMARK(BM_SaveLargeRecord)->Unit(benchmark::kMicrosecond);

void BM_LoadLargeRecord(benchmark::State& state) {
    TempStore temp;
    Game game(*temp.store);
    game.data.LoadDatabase();
    game.data.database = LargeRecord(game.configuration);
    // One save before the loop gives the store the record that every timed load reads.
    game.data.SaveDatabase();
    for (auto _ : state) {
        if (game.data.LoadDatabase().outcome != state::DataManager::LoadOutcome::Loaded) {
            state.SkipWithError("the save did not load");
            break;
        }
        benchmark::DoNotOptimize(game.data.database.cash);
    }
}
BENCHMARK(BM_LoadLargeRecord)->Unit(benchmark::kMicrosecond);

// The conversions alone, without the store.
void BM_ToTextLargeRecord(benchmark::State& state) {
    const state::Database record = LargeRecord(ShippedConfiguration());
    for (auto _ : state) {
        std::string text = state::DatabaseJson::ToText(record);
        // Using the text's pointer keeps the compiler from dropping a conversion whose result
        // nobody reads.
        benchmark::DoNotOptimize(text.data());
    }
}
BENCHMARK(BM_ToTextLargeRecord)->Unit(benchmark::kMicrosecond);

void BM_FromTextLargeRecord(benchmark::State& state) {
    const economy::Configuration configuration = ShippedConfiguration();
    const std::string text = state::DatabaseJson::ToText(LargeRecord(configuration));
    // The text and the defaults are made once, outside the loop, so only the reading is timed.
    const state::Database defaults = state::NewDatabase(configuration, kNow);
    for (auto _ : state) {
        state::DatabaseJson::ReadResult read = state::DatabaseJson::FromText(text, defaults);
        benchmark::DoNotOptimize(read.value);
    }
}
BENCHMARK(BM_FromTextLargeRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
