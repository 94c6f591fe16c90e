// The window program as a player starts it, on SDL's dummy video driver: the wall time of a
// whole run of one frame (process start to the first drawn frame and out again, an upper
// bound of the start-up) and the peak memory of runs of 300 frames, on a new save in the
// window, and on a save with every floor built and managed both headless and in the window.
// The binary is $KT_GAME_BINARY, else the one built with this suite. Targets:
// bench/targets.json.

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "FullTowerSave.h"
#include "GameProgram.h"
#include "economy/ConfigurationLoader.h"
#include "engine/PreferenceStore.h"
#include "state/DatabaseJson.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

struct Finished {
    std::string problem;  // empty when the program ran and exited with status 0
    long peakKilobytes = 0;
};

using bench::GameBinary;

// This process's environment, with a dummy window and silent sound for the game.
std::vector<std::string> GameEnvironment() {
    std::vector<std::string> variables{"SDL_VIDEODRIVER=dummy", "SDL_AUDIODRIVER=dummy"};
    for (char** entry = environ; *entry; ++entry) {
        const std::string line = *entry;
        if (line.rfind("SDL_VIDEODRIVER=", 0) != 0 && line.rfind("SDL_AUDIODRIVER=", 0) != 0) {
            variables.push_back(line);
        }
    }
    return variables;
}

std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& text : strings) {
        pointers.push_back(text.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

// Runs the game to its end; its output goes nowhere.
Finished RunGame(const fs::path& dataDir, const std::string& frames, bool headless = false) {
    std::vector<std::string> arguments{GameBinary(), "--frames", frames, "--data-dir",
                                       dataDir.string()};
    if (headless) {
        arguments.push_back("--headless");
    }
    std::vector<std::string> environment = GameEnvironment();
    std::vector<char*> argv = Pointers(arguments);
    std::vector<char*> envp = Pointers(environment);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int error = posix_spawn(&pid, argv.front(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        return {"cannot start " + arguments.front() + ": " + std::strerror(error)};
    }
    int status = 0;
    rusage usage{};
    while (::wait4(pid, &status, 0, &usage) < 0) {
        if (errno != EINTR) {
            return {std::string("cannot wait for the game: ") + std::strerror(errno)};
        }
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return {arguments.front() + " failed (wait status " + std::to_string(status) + ")"};
    }
    return {{}, usage.ru_maxrss};
}

void BM_ProgramStartToFirstFrame(benchmark::State& state) {
    bench::DataFolder data("kt-bench");
    // The first run makes the save every later run loads, as a returning player's does.
    if (Finished first = RunGame(data.Path(), "1"); !first.problem.empty()) {
        state.SkipWithError(first.problem.c_str());
        return;
    }
    for (auto _ : state) {
        const Finished run = RunGame(data.Path(), "1");
        if (!run.problem.empty()) {
            state.SkipWithError(run.problem.c_str());
            return;
        }
    }
}
BENCHMARK(BM_ProgramStartToFirstFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ProgramPeakMemory(benchmark::State& state) {
    bench::DataFolder data("kt-bench");
    long peak = 0;
    for (auto _ : state) {
        const Finished run = RunGame(data.Path(), "300");
        if (!run.problem.empty()) {
            state.SkipWithError(run.problem.c_str());
            return;
        }
        peak = std::max(peak, run.peakKilobytes);
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_ProgramPeakMemory)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

economy::Configuration ShippedConfiguration(std::string& problem) {
    auto loaded =
        economy::ConfigurationLoader::LoadFile(fs::path(KT_DEFAULT_CONTENT_DIR) / "balance.json");
    if (!loaded.value) {
        problem = "the shipped balancing does not load: " + loaded.error;
        return {};
    }
    return std::move(*loaded.value);
}

// A returning player's save with every floor built and every seat taken, stored in `dataDir`
// as the game stores it; empty, else what went wrong.
std::string StoreFullTower(const fs::path& dataDir, const economy::Configuration& configuration) {
    const state::Database save = bench::FullTowerSave::Make(
        configuration, std::chrono::system_clock::now(),
        {.floors = configuration.kitchen.maxFloor, .waitingManagers = 28});
    return bench::FullTowerSave::Store(dataDir, configuration, save) ? ""
                                                                     : "the save cannot be stored";
}

// The floors of the save the game left in `dataDir` when it quit.
std::size_t SavedFloors(const fs::path& dataDir, const economy::Configuration& configuration) {
    const auto store = engine::PreferenceStore::Open(dataDir / "preferences.db");
    const std::optional<std::string> text =
        store ? store->GetText(configuration.general.dataName) : std::nullopt;
    if (!text) {
        return 0;
    }
    const state::DatabaseJson::ReadResult read = state::DatabaseJson::FromText(
        *text, state::NewDatabase(configuration, std::chrono::system_clock::now()));
    return read.value ? read.value->restaurant[0].kitchen.size() : 0;
}

// Argument: 1 headless, 0 in the window.
void BM_ProgramPeakMemoryFullTower(benchmark::State& state) {
    const bool headless = state.range(0) == 1;
    bench::DataFolder data("kt-bench");
    std::string problem;
    const economy::Configuration configuration = ShippedConfiguration(problem);
    if (problem.empty()) {
        problem = StoreFullTower(data.Path(), configuration);
    }
    if (!problem.empty()) {
        state.SkipWithError(problem.c_str());
        return;
    }
    long peak = 0;
    for (auto _ : state) {
        const Finished run = RunGame(data.Path(), "300", headless);
        if (!run.problem.empty()) {
            state.SkipWithError(run.problem.c_str());
            return;
        }
        peak = std::max(peak, run.peakKilobytes);
    }
    const auto floors = static_cast<std::size_t>(configuration.kitchen.maxFloor);
    if (SavedFloors(data.Path(), configuration) != floors) {
        state.SkipWithError("the game did not run on the prepared save");
    }
    state.counters["peak_MB"] = static_cast<double>(peak) / 1024.0;
}
BENCHMARK(BM_ProgramPeakMemoryFullTower)
    ->ArgName("headless")
    ->Arg(1)
    ->Arg(0)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

}  // namespace
