// How a sweep's throughput grows with cores: the same sweep of short autoplay runs played by
// the tool with --jobs 1 and with every core, counted in runs per wall second. Each run is a
// process of its own, so the start of the game is part of every run, as it is in a real sweep.

#include <benchmark/benchmark.h>
#include <sched.h>
#include <stdlib.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

// A quarter of an hour of play: a fraction of a second of the machine.
constexpr double kHours = 0.25;
// Runs per core, so that every core has several and the last ones do not run alone.
constexpr int kRunsPerCore = 3;

int Cores() {
    cpu_set_t set;
    CPU_ZERO(&set);
    return ::sched_getaffinity(0, sizeof set, &set) == 0 ? CPU_COUNT(&set) : 1;
}

void BM_SweepThroughput(benchmark::State& state) {
    const int cores = Cores();
    const int jobs = state.range(0) == 0 ? cores : static_cast<int>(state.range(0));
    const int runs = kRunsPerCore * cores;
    std::string pattern = (fs::temp_directory_path() / "kt-sweep-bench-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) {
        state.SkipWithError("cannot make a temporary folder");
        return;
    }
    const fs::path folder = pattern;
    std::ofstream(folder / "sweep.json")
        << "{\"seeds\": {\"from\": 1, \"to\": " << runs << "}, \"hours\": " << kHours << "}\n";
    const std::string command =
        std::string(KT_TOOL_PATH) + " sweep " + (folder / "sweep.json").string() + " --out " +
        (folder / "out").string() + " --jobs " + std::to_string(jobs) + " > /dev/null 2>&1";
    double seconds = 0.0;
    for (auto _ : state) {
        // A fresh output folder, or the sweep would find every run done.
        fs::remove_all(folder / "out");
        const auto start = std::chrono::steady_clock::now();
        const int status = std::system(command.c_str());
        const double spent =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        if (status != 0) {
            state.SkipWithError("the sweep failed");
            break;
        }
        state.SetIterationTime(spent);
        seconds += spent;
    }
    fs::remove_all(folder);
    state.counters["jobs"] = jobs;
    state.counters["runs_per_s"] =
        seconds > 0.0
            ? static_cast<double>(runs) * static_cast<double>(state.iterations()) / seconds
            : 0.0;
}
BENCHMARK(BM_SweepThroughput)
    ->ArgName("jobs")
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(2)
    ->Unit(benchmark::kSecond);

}  // namespace
